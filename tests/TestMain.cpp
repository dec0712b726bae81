/*
 * Runs the registered test classes one after another in a single process, or just the one named on
 * the command line, and turns their failures into an exit code. The environment is pointed at a
 * temporary home first, because QApplication and the classes that look up standard folders read it
 * from then on. The remaining arguments go to QtTest unchanged.
 */
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

namespace TestSupport {

QString isolatedHome()
{
    // Made at the first call and shared by later ones, so each caller gets the same path.
    static QTemporaryDir *home = nullptr;
    if (!home) {
        home = new QTemporaryDir;
        QDir(home->path()).mkpath(QStringLiteral("runtime"));
        // The XDG rules want the runtime folder open to its owner alone, and Qt warns about one
        // with wider permissions.
        QFile::setPermissions(home->path() + QStringLiteral("/runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return home->path();
}

} // namespace TestSupport

int main(int argc, char **argv)
{
    // Isolate every test run from the user's own files before Qt reads the environment.
    const QString home = TestSupport::isolatedHome();
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", (home + QStringLiteral("/runtime")).toLocal8Bit());
    // Nor does what the machine has installed or chosen for all users and for its desktop count.
    qputenv("XDG_DATA_DIRS", (home + QStringLiteral("/system-data")).toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", (home + QStringLiteral("/system-config")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/cache")).toLocal8Bit());
    qputenv("HOME", home.toLocal8Bit());
    qunsetenv("XDG_CURRENT_DESKTOP");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);

    QString only;
    QStringList qtestArgs{QString::fromLocal8Bit(argv[0])};
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        // Just the first such argument names a class: `tst_A foo -v2` runs tst_A and hands foo and
        // -v2 to QtTest.
        if (only.isEmpty() && arg.startsWith(QStringLiteral("tst_")))
            only = arg;
        else
            qtestArgs << arg;
    }

    int failures = 0;
    bool ran = false;
    for (auto &[name, factory] : TestSupport::registry()) {
        if (!only.isEmpty() && name != only)
            continue;
        ran = true;
        std::unique_ptr<QObject> test = factory();
        failures += QTest::qExec(test.get(), qtestArgs);
    }
    if (!ran) {
        std::fprintf(stderr, "no test named %s\n", qPrintable(only));
        return 2;
    }
    // The sum itself is not returned: an exit status keeps only its low 8 bits, so 256 failures
    // would read as success.
    return failures == 0 ? 0 : 1;
}
