/*
 * Launches desktop entries through DesktopLaunch::LaunchEntry and checks which arguments the
 * started program receives. Each data row holds an Exec line with placeholders. launchEntry()
 * fills them in, writes a small recording script and an entry file into a temporary folder, and
 * launches the entry for one file. The script writes its arguments to a text file, which the test
 * waits for and compares. Rows that must not start end at the return value.
 */
#include "TestSupport.h"

#include "platform/DesktopLaunch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class tst_DesktopLaunch : public QObject {
    Q_OBJECT
private slots:
    // An entry's Exec line, with its program quoted (its path holds a space), started for one
    // file: the arguments the program gets, or none when the entry cannot be started.
    void launchEntry_data()
    {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QStringList>("expected");
        const QString f = QStringLiteral("{file}");
        QTest::newRow("file code") << "{prog} --page 1 %f" << QStringList{"--page", "1", f};
        // A local file may be given as its path where a URL is asked for.
        QTest::newRow("url code") << "{prog} %U" << QStringList{f};
        QTest::newRow("no code appends the file") << "{prog}" << QStringList{f};
        // Without the C++ escaping the quoted argument reads "a \"b\" \$c \\d \`e\`", and one
        // backslash is dropped before each of the four escaped characters.
        QTest::newRow("escapes in quotes")
            << "{prog} \"a \\\"b\\\" \\$c \\\\d \\`e\\`\" %f" << QStringList{"a \"b\" $c \\d `e`", f};
        // The entry written below has no icon, so %i adds no argument at all, not even an empty
        // one. %c becomes its Name, Viewer, and %% a single percent sign.
        QTest::newRow("dropped and literal codes")
            << "{prog} %i --name=%c 100%% %f" << QStringList{"--name=Viewer", "100%", f};
        // The list with the one text "not started" is a marker that launchEntry() looks for, not
        // an argument list.
        QTest::newRow("unterminated quote") << "{prog} \"x %f" << QStringList{"not started"};
        QTest::newRow("program missing") << "{missing} %f" << QStringList{"not started"};
    }
    void launchEntry()
    {
        QFETCH(QString, exec);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        // The space in the folder name would split the file into two arguments if the path were
        // put into the command unquoted.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("a b")));
        const QString file = dir.path() + QStringLiteral("/a b/help.pdf");
        const QString out = dir.path() + QStringLiteral("/args.txt");
        const QString prog = dir.path() + QStringLiteral("/my viewer");
        const QString missing = dir.path() + QStringLiteral("/removed viewer");
        // The script prints one argument per line into a .part file and renames it only when
        // complete. The wait below looks just for the final name, so it cannot read a half-written
        // list.
        writeProgram(
            prog,
            QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.part' && mv '%1.part' '%1'\n").arg(out).toUtf8());
        // The placeholders are filled before the backslashes are doubled, so the whole value is
        // escaped exactly once for the entry file.
        exec.replace(QStringLiteral("{prog}"), QLatin1Char('"') + prog + QLatin1Char('"'));
        exec.replace(QStringLiteral("{missing}"), QLatin1Char('"') + missing + QLatin1Char('"'));
        // The entry file escapes each backslash of the value once more.
        exec.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        const QString entry = dir.path() + QStringLiteral("/viewer.desktop");
        writeFile(entry, "[Desktop Entry]\nType=Application\nName=Viewer\nExec=" + exec.toUtf8() + '\n');

        const bool started = DesktopLaunch::LaunchEntry(entry, file);
        if (expected == QStringList{QStringLiteral("not started")}) {
            QVERIFY(!started);
            return;
        }
        QVERIFY(started);
        expected.replaceInStrings(QStringLiteral("{file}"), file);
        // The program runs on its own after LaunchEntry returns, so its output is polled for, up
        // to 30 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), 30000);
        QFile result(out);
        QVERIFY(result.open(QIODevice::ReadOnly));
        // printf ends every argument with a line break, the last one too, hence the extra one
        // after the join.
        QCOMPARE(QString::fromUtf8(result.readAll()), expected.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    }

private:
    // The file closes when f goes out of scope, so the content is written out before the caller
    // launches anything.
    static void writeFile(const QString &path, const QByteArray &content)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    static void writeProgram(const QString &path, const QByteArray &content)
    {
        writeFile(path, content);
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    }
};

VEMMIT_TEST(tst_DesktopLaunch)
#include "tst_DesktopLaunch.moc"
