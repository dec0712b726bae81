/*
 * These tests check the desktop entry that LoginItems writes so that a program starts at login on
 * Linux. One group compares the quoted Exec value for awkward paths, and the others add, replace
 * and remove an entry and read the file back. The autostart folder is found through
 * XDG_CONFIG_HOME, so init points that variable at a new temporary folder before each test, and
 * the user's own entries are never touched.
 */
#include "TestSupport.h"

#include "platform/LoginItems.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class tst_LoginItems : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_config;

    // A file that cannot be opened reads as empty, so a missing entry fails the content checks
    // that follow.
    static QByteArray readAll(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    // Qt Test calls this before each test and each data row. Assigning the new folder destroys the
    // previous one along with its files, so no entry carries over.
    void init()
    {
        m_config = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", m_config->path().toLocal8Bit());
    }

    void execQuoting_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << "/opt/v/vemmit"
                               << "\"/opt/v/vemmit\"";
        QTest::newRow("blanks") << "/home/a b/My Apps/vemmit"
                                << "\"/home/a b/My Apps/vemmit\"";
        // In the C++ literals each backslash is doubled again: the expected value holds two
        // backslashes before each quote. The first step turns " into \" and the second doubles
        // that backslash.
        QTest::newRow("double quote") << "/x/say \"hi\"/vemmit"
                                      << "\"/x/say \\\\\"hi\\\\\"/vemmit\"";
        QTest::newRow("single quote") << "/x/it's/vemmit"
                                      << "\"/x/it's/vemmit\"";
        // One backslash is escaped for the quoting, then each of the two for the string value.
        QTest::newRow("backslash") << "/x/a\\b/vemmit"
                                   << "\"/x/a\\\\\\\\b/vemmit\"";
        QTest::newRow("dollar and backtick") << "/x/$HOME/`id`/vemmit"
                                             << "\"/x/\\\\$HOME/\\\\`id\\\\`/vemmit\"";
        QTest::newRow("percent is no field code") << "/x/100%u/vemmit"
                                                  << "\"/x/100%%u/vemmit\"";
        // The newline becomes a backslash and an n, with a single backslash because only the
        // string value's escaping applies to it.
        QTest::newRow("newline cannot break the line") << "/x/a\nb/vemmit"
                                                       << "\"/x/a\\nb/vemmit\"";
    }
    void execQuoting()
    {
        QFETCH(QString, path);
        QTEST(LoginItems::ExecValue(path), "exec");
    }

    void addWritesAutostartEntry()
    {
        const QString exe = QStringLiteral("/opt/My \"Apps\"/vemmit");
        const QString entry = m_config->path() + QStringLiteral("/autostart/vemmit.desktop");
        // The entry takes its name from the program's file name alone, so /usr/bin/vemmit further
        // down leads to this same file.
        QCOMPARE(LoginItems::EntryPath(exe), entry);

        LoginItems items;
        QVERIFY(items.AddFile(exe, QStringLiteral("Vemmit")));
        const QByteArray text = readAll(entry);
        QVERIFY(text.startsWith("[Desktop Entry]\n"));
        QVERIFY(text.contains("\nType=Application\n"));
        // The line break at the start of the pattern ties the match to the beginning of a line, so
        // the key cannot match inside another value.
        QVERIFY(text.contains("\nExec=\"/opt/My \\\\\"Apps\\\\\"/vemmit\"\n"));
        QVERIFY(text.contains("\nName=Vemmit\n"));
        // Written in one go: nothing but the entry is left in the folder.
        QCOMPARE(QDir(m_config->path() + QStringLiteral("/autostart")).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("vemmit.desktop")});

        // Adding again replaces the entry rather than adding a second one.
        QVERIFY(items.AddFile(QStringLiteral("/usr/bin/vemmit"), QString()));
        QVERIFY(readAll(entry).contains("\nExec=\"/usr/bin/vemmit\"\n"));
        // Without a name of its own the entry is listed under the file's.
        QVERIFY(readAll(entry).contains("\nName=vemmit\n"));
        QCOMPARE(QDir(m_config->path() + QStringLiteral("/autostart")).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    void removeTakesEntryAwayAndToleratesAbsence()
    {
        const QString exe = QStringLiteral("/opt/v/vemmit");
        LoginItems items;
        // Nothing has been added yet, and removing an absent entry still counts as success.
        QVERIFY(items.RemoveFile(exe));
        QVERIFY(items.AddFile(exe, QStringLiteral("Vemmit")));
        QVERIFY(QFile::exists(LoginItems::EntryPath(exe)));
        QVERIFY(items.RemoveFile(exe));
        QVERIFY(!QFile::exists(LoginItems::EntryPath(exe)));
        QVERIFY(items.RemoveFile(exe));
    }

    void addFailsWhereNothingCanBeWritten()
    {
        // A file where the autostart folder should be.
        QFile blocker(m_config->path() + QStringLiteral("/autostart"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        LoginItems items;
        QVERIFY(!items.AddFile(QStringLiteral("/opt/v/vemmit"), QStringLiteral("Vemmit")));
    }
};

VEMMIT_TEST(tst_LoginItems)
#include "tst_LoginItems.moc"
