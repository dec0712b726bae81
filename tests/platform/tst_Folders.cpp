/*
 * Checks the data, configuration and cache folders that Folders derives from the environment. The
 * data function crosses three variables with eight combinations of value and HOME. Each run sets
 * both variables for its own duration, works out the expected path and asks the matching function.
 * The Variable objects restore the environment when the run ends, also when a check fails and
 * returns early.
 */
#include "TestSupport.h"

#include "platform/Folders.h"

#include <QDir>
#include <QtTest>

#include <functional>
#include <pwd.h>
#include <unistd.h>

class tst_Folders : public QObject {
    Q_OBJECT

    // Sets or (with a null value) unsets a variable for one test, and puts it back afterwards.
    struct Variable {
        QByteArray name;
        // An unset variable and an empty one both read as empty here, so wasSet keeps them apart
        // for the restore.
        QByteArray saved;
        bool wasSet;
        // The old state is read in the initialisers, before the body changes the variable. The
        // name is copied into a QByteArray, so the destructor does not depend on the caller's
        // pointer.
        Variable(const char *n, const QByteArray &value)
            : name(n), saved(qgetenv(n)), wasSet(qEnvironmentVariableIsSet(n))
        {
            // Null and empty differ: QByteArray() unsets the variable, while "" sets it to an
            // empty text. The rows rely on this to test both.
            if (value.isNull())
                qunsetenv(n);
            else
                qputenv(n, value);
        }
        ~Variable()
        {
            if (wasSet)
                qputenv(name.constData(), saved);
            else
                qunsetenv(name.constData());
        }
    };

    // Reads the home from the password database, so the HOME set by a test has no influence on it.
    // Without an entry the result is empty, which baseFolders() rejects before it compares.
    static QString passwordHome()
    {
        const passwd *user = ::getpwuid(::getuid());
        return user ? QDir::cleanPath(QString::fromLocal8Bit(user->pw_dir)) : QString();
    }

private slots:
    // Each base folder follows one rule: an absolute path is used, anything else (unset, empty,
    // relative) gives the usual folder under the home, and the home is HOME or, without it, the
    // user's own from the password database, never the start folder or the root.
    void baseFolders_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QString>("underHome");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("home");
        QTest::addColumn<QString>("expected"); // "~" stands for the home given
        const std::pair<const char *, const char *> folders[] = {
            {"XDG_DATA_HOME", ".local/share"}, {"XDG_CONFIG_HOME", ".config"}, {"XDG_CACHE_HOME", ".cache"}};
        for (const auto &[variable, underHome] : folders) {
            // Adds one row for the current variable, named for example "XDG_CACHE_HOME, relative".
            // The variable's name is part of it, as the same eight cases repeat for each folder.
            const auto row = [&](const char *what, const QByteArray &value, const QByteArray &home,
                                 const QString &expected) {
                QTest::addRow("%s, %s", variable, what)
                    << QByteArray(variable) << QString::fromLatin1(underHome) << value << home << expected;
            };
            row("absolute", "/srv/a b/x", "/home/u", QStringLiteral("/srv/a b/x"));
            // An absolute path is used in tidy form: the doubled slash and the one at the end go.
            row("absolute, untidy", "/srv//x/", "/home/u", QStringLiteral("/srv/x"));
            row("relative", "rel/data", "/home/u", QStringLiteral("~"));
            row("dot", ".", "/home/u", QStringLiteral("~"));
            row("empty", "", "/home/u", QStringLiteral("~"));
            row("unset", QByteArray(), "/home/u", QStringLiteral("~"));
            // Both fallbacks apply at once here: the relative value is refused, and the home has
            // to come from the password database.
            row("relative, no HOME", "rel", QByteArray(), QStringLiteral("~"));
            row("unset, empty HOME", QByteArray(), "", QStringLiteral("~"));
        }
    }
    void baseFolders()
    {
        QFETCH(QByteArray, variable);
        QFETCH(QString, underHome);
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, home);
        QFETCH(QString, expected);
        // Both need a name to live until the end of the function. The folder function is called
        // twice below, and the environment must still hold the test's values then.
        const Variable setHome("HOME", home);
        const Variable setFolder(variable.constData(), value);
        // isEmpty() is true for null and for "", so an unset and an empty HOME both lead to the
        // password database.
        const QString homeFolder = home.isEmpty() ? passwordHome() : QString::fromLocal8Bit(home);
        QVERIFY(!homeFolder.isEmpty());
        // For XDG_CACHE_HOME unset and a home of /home/u this gives /home/u/.cache. Other expected
        // values are complete paths already.
        if (expected == QLatin1String("~"))
            expected = homeFolder + QLatin1Char('/') + underHome;

        const std::function<QString()> folder = variable == "XDG_DATA_HOME"     ? Folders::ApplicationData
                                                : variable == "XDG_CONFIG_HOME" ? Folders::Preferences
                                                                                : Folders::Cache;
        QCOMPARE(folder(), expected);
        // The comparison alone would accept a relative path if the home used to build the expected
        // one were relative.
        QVERIFY(QDir::isAbsolutePath(folder()));
    }
};

VEMMIT_TEST(tst_Folders)
#include "tst_Folders.moc"
