#include "TestSupport.h"

#include "DamagedFile.h"
#include "SecondConnection.h"

#include "app/App.h"
#include "app/Globals.h"
#include "app/PrefsWindow.h"
#include "app/SupPrefs.h"
#include "editing/AddWindow.h"
#include "eventlist/MainWindow.h"
#include "platform/LoginItems.h"
#include "platform/SafeFile.h"
#include "platform/Text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCryptographicHash>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>
#include <sys/stat.h>

namespace {

// Another program that takes the database file for itself just as the program starts one
// statement, and lets it go as the program starts its next one: a lock that falls between two
// reads of the program.
class LockAtStatement {
public:
    LockAtStatement(const QString &path, const char *statement) : m_holder(path), m_statement(statement)
    {
        s_current = this;
        // Every connection opened from now on reports the statements it starts.
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&watch));
    }
    ~LockAtStatement()
    {
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&watch));
        s_current = nullptr;
    }
    LockAtStatement(const LockAtStatement &) = delete;
    LockAtStatement &operator=(const LockAtStatement &) = delete;

    // The lock is taken only while armed.
    bool armed = true;
    int taken = 0;

private:
    static int watch(sqlite3 *db, char **, const sqlite3_api_routines *)
    {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &started, nullptr);
        return SQLITE_OK;
    }
    static int started(unsigned, void *, void *statement, void *)
    {
        LockAtStatement *self = s_current;
        if (!self)
            return 0;
        if (self->m_held) {
            self->m_held = !self->m_holder.exec("ROLLBACK");
        } else if (self->armed &&
                   qstrcmp(sqlite3_sql(static_cast<sqlite3_stmt *>(statement)), self->m_statement) == 0) {
            self->m_held = self->m_holder.exec("BEGIN EXCLUSIVE");
            self->taken += self->m_held;
        }
        return 0;
    }

    static inline LockAtStatement *s_current = nullptr;
    SecondConnection m_holder;
    const char *m_statement;
    bool m_held = false;
};

} // namespace

class tst_App : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;
    QString m_shownMessage;

    QString dataHome() const { return m_home->path() + QStringLiteral("/data"); }

    // Runs the Open event, answering the one message it may show; returns whether it quit.
    bool runOpen()
    {
        m_shownMessage.clear();
        TestSupport::ModalAnswer answer(
            [this](QWidget *modal) {
                QStringList texts;
                for (QLabel *label : modal->findChildren<QLabel *>())
                    texts << label->text();
                m_shownMessage = texts.join(QLatin1Char('|'));
                const auto buttons = modal->findChildren<QAbstractButton *>();
                if (!buttons.isEmpty())
                    buttons.first()->click();
            },
            1500);
        App app;
        app.Event_Open();
        const bool quit = app.IsQuitting();
        endLaunch(app);
        QTest::qWait(50);
        return quit;
    }

    QString dbPath() const { return dataHome() + QStringLiteral("/Quembravolt/Quembravolt Vemmit.db"); }

    static void writeBytes(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray readBytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void copyFolder(const QString &from, const QString &to)
    {
        QDir().mkpath(to);
        for (const QString &name : QDir(from).entryList(QDir::Files | QDir::Hidden))
            QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name);
    }
    // The categories and the number of events, read through a connection of our own.
    static QString categories(const QString &path)
    {
        Database db;
        db.setDatabaseFile(path);
        if (!db.Connect())
            return db.ErrorMessage();
        QStringList out;
        auto rs = db.SQLSelect(QStringLiteral("SELECT Name, ID FROM List"));
        for (; rs && !rs->Eof(); rs->MoveNext())
            out << rs->IdxField(1).StringValue() + QLatin1Char('/') + rs->IdxField(2).StringValue();
        rs = db.SQLSelect(QStringLiteral("SELECT count(*) FROM Dates"));
        out << QStringLiteral("events ") + (rs ? rs->IdxField(1).StringValue() : db.ErrorMessage());
        return out.join(QLatin1Char(' '));
    }

    // Ends a launch that a test ran itself, as quitting does.
    static void endLaunch(App &app)
    {
        app.Event_Close();
        MainWindow::Release();
        Globals::DB.reset();
    }

private slots:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", dataHome().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (m_home->path() + QStringLiteral("/config")).toLocal8Bit());
        SupPrefs::UseForThisRun({});
    }

    void firstLaunchMakesFilesAndSecondAddsNothing()
    {
        QVERIFY(!runOpen());
        QCOMPARE(m_shownMessage, QString());

        QFile prefs(SupPrefs::PrefFilePath());
        QVERIFY(prefs.open(QIODevice::ReadOnly));
        QCOMPARE(prefs.readAll(), QByteArray("X=-1\nY=-1\nW=450\nH=364\nShowOnStart=True\nAutoStart=True\nIdx=-1\n"
                                             "FuturePast=0\nFilter=0\nBadge=True\nBadgeDays=2\nSound=Blow\n"
                                             "ConfirmDeletes=True\n"));
        prefs.close();

        const QString dbPath = dataHome() + QStringLiteral("/Quembravolt/Quembravolt Vemmit.db");
        auto schemaAndRows = [&] {
            Database db;
            db.setDatabaseFile(dbPath);
            if (!db.Connect())
                return QStringList{QStringLiteral("cannot open")};
            QStringList out;
            auto rs = db.SQLSelect(QStringLiteral("SELECT sql FROM sqlite_master ORDER BY name"));
            for (; rs && !rs->Eof(); rs->MoveNext())
                out << rs->IdxField(1).StringValue();
            rs = db.SQLSelect(QStringLiteral("SELECT Name, ID FROM List"));
            for (; rs && !rs->Eof(); rs->MoveNext())
                out << rs->IdxField(1).StringValue() + QLatin1Char('/') + rs->IdxField(2).StringValue();
            rs = db.SQLSelect(QStringLiteral("SELECT count(*) FROM Dates"));
            out << rs->IdxField(1).StringValue();
            return out;
        };
        const QStringList expected{
            QStringLiteral("CREATE TABLE Dates (TotalSecs Double, Description varchar, Notes varchar, List varchar, "
                           "Alert integer, WasAlerted boolean, ID integer NOT NULL PRIMARY KEY)"),
            QStringLiteral("CREATE TABLE List (Name varchar, ID integer NOT NULL PRIMARY KEY)"),
            QStringLiteral("Miscellaneous/1"), QStringLiteral("0")};
        // sqlite keeps the statement's own text apart from the first word's case.
        QStringList got = schemaAndRows();
        for (QString &s : got)
            s.replace(QStringLiteral("create table"), QStringLiteral("CREATE TABLE"));
        QCOMPARE(got, expected);

        QVERIFY(!runOpen());
        got = schemaAndRows();
        for (QString &s : got)
            s.replace(QStringLiteral("create table"), QStringLiteral("CREATE TABLE"));
        QCOMPARE(got, expected);
    }

    void existingPrefsFileIsNotRefilled()
    {
        QDir().mkpath(m_home->path() + QStringLiteral("/config/Quembravolt"));
        QFile prefs(SupPrefs::PrefFilePath());
        QVERIFY(prefs.open(QIODevice::WriteOnly));
        prefs.write("Sound=Glass\n");
        prefs.close();
        QVERIFY(!runOpen());
        QCOMPARE(SupPrefs::GetPref(QStringLiteral("ShowOnStart")), QString());
        QCOMPARE(SupPrefs::GetPref(QStringLiteral("Sound")), QStringLiteral("Glass"));
    }

    // A first launch whose settings cannot be stored runs with the first-run values all the same:
    // the window shows, and one message says that the settings cannot be saved and why. Whatever
    // stands at the settings file's place (a pipe) is left alone.
    void firstLaunchWhoseSettingsCannotBeStoredShowsTheWindow_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        QTest::newRow("settings home is a file") << "home"
                                                 << "Not a directory";
        QTest::newRow("settings folder is a file") << "folder"
                                                   << "Not a directory";
        QTest::newRow("full disk") << "full"
                                   << "No space left on device";
        QTest::newRow("a pipe at the settings file") << "pipe"
                                                     << "Not a regular file";
    }
    void firstLaunchWhoseSettingsCannotBeStoredShowsTheWindow()
    {
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        const QString config = m_home->path() + QStringLiteral("/config");
        if (fault == QLatin1String("home")) {
            writeBytes(config, QByteArray());
        } else if (fault == QLatin1String("folder")) {
            QDir().mkpath(config);
            writeBytes(config + QStringLiteral("/Quembravolt"), QByteArray());
        } else if (fault == QLatin1String("full")) {
            SafeFile::setStepHookForTests([](SafeFile::Step step, const QString &path) {
                return step != SafeFile::Step::Write || !path.endsWith(QLatin1String(".prefs"));
            });
        } else {
            QCOMPARE(::mkfifo(QFile::encodeName(SupPrefs::PrefFilePath()).constData(), 0600), 0);
        }
        App app;
        QStringList shown;
        {
            const auto answerer = TestSupport::answerEveryMessage(shown);
            TestSupport::RunawayGuard guard;
            app.Event_Open();
            // Once: nothing else comes after the launch.
            TestSupport::runEventsPast(200);
        }
        SafeFile::setStepHookForTests({});
        QVERIFY(!app.IsQuitting());
        QCOMPARE(shown, QStringList{QStringLiteral("Unable to save the settings in \"") + SupPrefs::PrefFilePath() +
                                    QStringLiteral("\": ") + reason + QLatin1Char('.')});
        MainWindow *w = MainWindow::Instance();
        QVERIFY(w->isVisible());
        // The run has every first-run value, the window's size among them.
        QCOMPARE(QSize(w->Width(), w->Height()), QSize(450, 364));
        QCOMPARE(SupPrefs::GetPref(QStringLiteral("Sound")), QStringLiteral("Blow"));
        QVERIFY(IsTrueText(SupPrefs::GetPref(QStringLiteral("ConfirmDeletes"))));
        QVERIFY(Globals::DB);
        w->Close();
        endLaunch(app);
        if (fault == QLatin1String("pipe")) {
            struct stat info {};
            QCOMPARE(::lstat(QFile::encodeName(SupPrefs::PrefFilePath()).constData(), &info), 0);
            QVERIFY(S_ISFIFO(info.st_mode));
        }
    }

    // A settings file that is there but lacks ShowOnStart is the user's: nothing is written into
    // it and the launch shows no window, without a message.
    void existingFileWithoutShowOnStartLaunchesHidden()
    {
        QDir().mkpath(m_home->path() + QStringLiteral("/config/Quembravolt"));
        writeBytes(SupPrefs::PrefFilePath(), "Sound=Glass\n");
        App app;
        QStringList shown;
        {
            const auto answerer = TestSupport::answerEveryMessage(shown);
            app.Event_Open();
            TestSupport::runEventsPast(100);
        }
        QCOMPARE(shown, QStringList());
        QVERIFY(!MainWindow::Instance()->isVisible());
        endLaunch(app);
        QCOMPARE(readBytes(SupPrefs::PrefFilePath()).left(12), QByteArray("Sound=Glass\n"));
    }

    // A saved row that a filter menu lacks (a hand-edited file, a category since deleted)
    // selects the menu's first row, and that row is what the window saves.
    void savedFilterRowsTheMenusLackSelectTheFirstRow_data()
    {
        QTest::addColumn<QString>("futurePast");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("futurePastRow");
        for (const char *saved : {"7", "-3", "2147483647", "-1"})
            QTest::addRow("%s", saved) << saved << saved << 0;
        QTest::newRow("category since deleted") << "2"
                                                << "2" << 2;
    }
    void savedFilterRowsTheMenusLackSelectTheFirstRow()
    {
        QFETCH(QString, futurePast);
        QFETCH(QString, filter);
        QFETCH(int, futurePastRow);
        QVERIFY(!runOpen());
        SupPrefs::PutPrefs({{QStringLiteral("FuturePast"), futurePast}, {QStringLiteral("Filter"), filter}});
        App app;
        app.Event_Open();
        MainWindow *w = MainWindow::Instance();
        QCOMPARE(w->pmFuturePast->ListIndex(), futurePastRow);
        QCOMPARE(w->pmFilter->ListCount(), 2);
        QCOMPARE(w->pmFilter->ListIndex(), 0);
        w->Close();
        QCOMPARE(SupPrefs::GetPref(QStringLiteral("FuturePast")), Str(futurePastRow));
        QCOMPARE(SupPrefs::GetPref(QStringLiteral("Filter")), QStringLiteral("0"));
        endLaunch(app);
    }

    void notADatabaseQuitsAndLeavesTheFile()
    {
        QDir().mkpath(dataHome() + QStringLiteral("/Quembravolt"));
        const QString dbPath = dataHome() + QStringLiteral("/Quembravolt/Quembravolt Vemmit.db");
        QFile f(dbPath);
        QVERIFY(f.open(QIODevice::WriteOnly));
        const QByteArray junk(4096, 'x');
        f.write(junk);
        f.close();

        QVERIFY(runOpen());
        QVERIFY2(m_shownMessage.contains(QStringLiteral("Database error: 26\nfile is not a database")),
                 qPrintable(m_shownMessage));
        QFile again(dbPath);
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), junk);
    }

    void folderThatCannotBeMade()
    {
        // A file where the folder should be: the folder can never be made.
        QDir().mkpath(dataHome());
        QFile blocker(dataHome() + QStringLiteral("/Quembravolt"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(runOpen());
        const QString expected = QStringLiteral("Unable to create folder \"%1/Quembravolt\"").arg(dataHome());
        QVERIFY2(m_shownMessage.contains(expected), qPrintable(m_shownMessage));
    }

    void failedLaunchKeepsTheSavedSettings_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("not a database") << "junk";
        QTest::newRow("folder cannot be made") << "blocker";
        QTest::newRow("new database cannot take its name") << "rename";
    }
    void failedLaunchKeepsTheSavedSettings()
    {
        QFETCH(QString, fault);
        const QByteArray saved("X=10\nY=20\nW=500\nH=400\nShowOnStart=True\nIdx=4\nFuturePast=2\nFilter=1\n");
        QDir().mkpath(m_home->path() + QStringLiteral("/config/Quembravolt"));
        writeBytes(SupPrefs::PrefFilePath(), saved);
        QDir().mkpath(dataHome());
        if (fault == QLatin1String("junk")) {
            QDir().mkpath(dataHome() + QStringLiteral("/Quembravolt"));
            writeBytes(dbPath(), QByteArray(4096, 'x'));
        } else if (fault == QLatin1String("blocker")) {
            writeBytes(dataHome() + QStringLiteral("/Quembravolt"), QByteArray());
        } else {
            SafeFile::setStepHookForTests([](SafeFile::Step step, const QString &path) {
                return step != SafeFile::Step::Rename || !path.endsWith(QLatin1String(".db"));
            });
        }

        // The main window exists before the Open event, as at launch, and is closed by the quit.
        MainWindow::Instance();
        const bool quit = runOpen();
        SafeFile::setStepHookForTests({});
        QVERIFY(quit);
        QVERIFY(!m_shownMessage.isEmpty());
        QCOMPARE(readBytes(SupPrefs::PrefFilePath()), saved);
        // The launch's own failure to open the file is the one reported.
        if (fault == QLatin1String("junk"))
            QCOMPARE(m_shownMessage, QStringLiteral("Database error: 26\nfile is not a database"));
        if (fault == QLatin1String("rename")) {
            QCOMPARE(m_shownMessage, QStringLiteral("There was an error when creating the database."));
            QCOMPARE(QDir(dataHome() + QStringLiteral("/Quembravolt")).entryList(QDir::Files | QDir::Hidden),
                     QStringList());
        }
    }

    void firstLaunchCutShortAnywhereLeavesAWholeSetup()
    {
        // What a kill would leave at each step that changes a file: both folders as they stand.
        QStringList snapshots;
        SafeFile::setStepHookForTests([&](SafeFile::Step, const QString &) {
            const QString snapshot = m_home->path() + QStringLiteral("/cut%1").arg(snapshots.size());
            copyFolder(m_home->path() + QStringLiteral("/config/Quembravolt"),
                       snapshot + QStringLiteral("/config/Quembravolt"));
            copyFolder(dataHome() + QStringLiteral("/Quembravolt"), snapshot + QStringLiteral("/data/Quembravolt"));
            snapshots << snapshot;
            return true;
        });
        QVERIFY(!runOpen());
        SafeFile::setStepHookForTests({});
        QVERIFY(snapshots.size() >= 5);

        const QByteArray firstRun("X=-1\nY=-1\nW=450\nH=364\nShowOnStart=True\nAutoStart=True\nIdx=-1\n"
                                  "FuturePast=0\nFilter=0\nBadge=True\nBadgeDays=2\nSound=Blow\n"
                                  "ConfirmDeletes=True\n");
        for (const QString &snapshot : snapshots) {
            qputenv("XDG_CONFIG_HOME", (snapshot + QStringLiteral("/config")).toLocal8Bit());
            qputenv("XDG_DATA_HOME", (snapshot + QStringLiteral("/data")).toLocal8Bit());
            // Under the real names there is nothing, or something whole.
            const QByteArray prefs = readBytes(SupPrefs::PrefFilePath());
            QVERIFY2(prefs.isEmpty() || prefs == firstRun, prefs.constData());
            const QString db = snapshot + QStringLiteral("/data/Quembravolt/Quembravolt Vemmit.db");
            if (QFileInfo::exists(db))
                QCOMPARE(categories(db), QStringLiteral("Miscellaneous/1 events 0"));
            // And the next launch ends with a whole setup.
            QVERIFY(!runOpen());
            QCOMPARE(m_shownMessage, QString());
            QCOMPARE(readBytes(SupPrefs::PrefFilePath()), firstRun);
            QCOMPARE(categories(db), QStringLiteral("Miscellaneous/1 events 0"));
            // Nothing is left beside the files of a store or a creation cut short.
            QCOMPARE(QDir(snapshot + QStringLiteral("/config/Quembravolt")).entryList(QDir::Files | QDir::Hidden),
                     QStringList{QFileInfo(SupPrefs::PrefFilePath()).fileName()});
            QCOMPARE(QDir(snapshot + QStringLiteral("/data/Quembravolt")).entryList(QDir::Files | QDir::Hidden),
                     QStringList{QStringLiteral("Quembravolt Vemmit.db")});
        }
    }

    // A kill between the write and the rename of a store leaves its temporary file beside the
    // settings or the start-up entry; the next launch removes it and nothing else, however close
    // the user's own files come to its name.
    void aLaunchRemovesOnlyWhatAStoreCutShortLeft()
    {
        QVERIFY(!runOpen());
        const QString program = PrefsWindow::LoginItemFile();
        QVERIFY(LoginItems().AddFile(program, QStringLiteral("Vemmit")));
        const QString config = m_home->path() + QStringLiteral("/config");
        const QString prefs = QStringLiteral("Quembravolt/") + QFileInfo(SupPrefs::PrefFilePath()).fileName();
        const QString entry = QStringLiteral("autostart/") + QFileInfo(LoginItems::EntryPath(program)).fileName();
        QCOMPARE(QFileInfo(config + QLatin1Char('/') + prefs).absoluteFilePath(), SupPrefs::PrefFilePath());
        const QByteArray prefsBefore = readBytes(config + QLatin1Char('/') + prefs);
        const QByteArray entryBefore = readBytes(config + QLatin1Char('/') + entry);

        // Both folders as a kill just before each store's rename leaves them.
        const QString cut = m_home->path() + QStringLiteral("/cut");
        SafeFile::setStepHookForTests([&](SafeFile::Step step, const QString &path) {
            if (step == SafeFile::Step::Rename)
                copyFolder(QFileInfo(path).absolutePath(), cut + QLatin1Char('/') + QFileInfo(path).dir().dirName());
            return true;
        });
        SupPrefs::PutPref(QStringLiteral("Sound"), QStringLiteral("Glass"));
        LoginItems().AddFile(program, QStringLiteral("Vemmit"));
        SafeFile::setStepHookForTests({});
        for (const QString &folder : {QStringLiteral("Quembravolt"), QStringLiteral("autostart")})
            QCOMPARE(QDir(cut + QLatin1Char('/') + folder).entryList(QDir::Files | QDir::Hidden).size(), 2);

        const QStringList users{prefs + QStringLiteral(".backup"), prefs + QStringLiteral(".ABC123"),
                                prefs + QStringLiteral(".old"),    entry + QStringLiteral(".backup"),
                                entry + QStringLiteral(".ABC123"), QStringLiteral("autostart/other.desktop")};
        for (const QString &name : users)
            writeBytes(cut + QLatin1Char('/') + name, name.toUtf8());

        qputenv("XDG_CONFIG_HOME", cut.toLocal8Bit());
        QVERIFY(!runOpen());
        QCOMPARE(m_shownMessage, QString());
        QStringList left;
        for (const QString &folder : {QStringLiteral("Quembravolt"), QStringLiteral("autostart")}) {
            for (const QString &name : QDir(cut + QLatin1Char('/') + folder).entryList(QDir::Files | QDir::Hidden))
                left << folder + QLatin1Char('/') + name;
        }
        QStringList expected = users + QStringList{prefs, entry};
        expected.sort();
        QCOMPARE(left, expected);
        for (const QString &name : users)
            QCOMPARE(readBytes(cut + QLatin1Char('/') + name), name.toUtf8());
        QCOMPARE(readBytes(cut + QLatin1Char('/') + prefs), prefsBefore);
        QCOMPARE(readBytes(cut + QLatin1Char('/') + entry), entryBefore);
    }

    // With no database yet, the new one is set up under a hidden name marked as the program's, and
    // what a launch cut short left under such a name goes; the user's own files beside it, however
    // close their names come, stay as they are.
    void newDatabaseIsSetUpUnderAMarkedNameAndTheUsersFilesStay()
    {
        const QString folder = dataHome() + QStringLiteral("/Quembravolt");
        QVERIFY(QDir().mkpath(folder));
        const QString marked = QStringLiteral(".Quembravolt Vemmit.db.vemmit-tmp-");
        const QStringList users{QStringLiteral("Quembravolt Vemmit.db.new"),
                                QStringLiteral("Quembravolt Vemmit.db.new-journal"), marked + QStringLiteral("ABC12"),
                                marked + QStringLiteral("ABC123.bak")};
        for (const QString &name : users)
            writeBytes(folder + QLatin1Char('/') + name, name.toUtf8());
        for (const QString &name : {marked + QStringLiteral("Xy12Z9"), marked + QStringLiteral("Xy12Z9-journal")})
            writeBytes(folder + QLatin1Char('/') + name, "left by a launch cut short");

        QStringList beforeRename;
        SafeFile::setStepHookForTests([&](SafeFile::Step step, const QString &path) {
            if (step == SafeFile::Step::Rename && path.endsWith(QLatin1String(".db")))
                beforeRename = QDir(folder).entryList(QDir::Files | QDir::Hidden);
            return true;
        });
        QVERIFY(!runOpen());
        SafeFile::setStepHookForTests({});
        QCOMPARE(m_shownMessage, QString());

        // As the new file takes its name, it is the one marked file there.
        const QRegularExpression setUp(
            QRegularExpression::anchoredPattern(QRegularExpression::escape(marked) + QStringLiteral("[A-Za-z0-9]{6}")));
        QStringList markedThen;
        for (const QString &name : beforeRename) {
            if (name.startsWith(marked) && !users.contains(name))
                markedThen << name;
        }
        QCOMPARE(markedThen.size(), 1);
        QVERIFY2(setUp.match(markedThen.first()).hasMatch(), qPrintable(markedThen.first()));

        QStringList expected = users + QStringList{QStringLiteral("Quembravolt Vemmit.db")};
        expected.sort();
        QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        left.sort();
        QCOMPARE(left, expected);
        for (const QString &name : users)
            QCOMPARE(readBytes(folder + QLatin1Char('/') + name), name.toUtf8());
        QCOMPARE(categories(dbPath()), QStringLiteral("Miscellaneous/1 events 0"));
    }

    // Setting the saved filters must not read the events before the one refresh that fills the
    // list: a read that fails says so once, at launch and when a closed window is made anew.
    void theEventsAreReadOnceAsTheWindowIsFilled()
    {
        QVERIFY(!runOpen());
        Globals::DB = std::make_unique<Database>();
        Globals::DB->setDatabaseFile(dbPath());
        QVERIFY(Globals::DB->Connect());
        Globals::DB->SQLExecute(QStringLiteral("insert into List (Name, ID) values ('Work', 2)"));
        Globals::DB->SQLExecute(QStringLiteral("drop table Dates"));
        Globals::DB->Commit();
        Globals::DB.reset();
        SupPrefs::PutPrefs(
            {{QStringLiteral("FuturePast"), QStringLiteral("1")}, {QStringLiteral("Filter"), QStringLiteral("1")}});

        QStringList shown;
        const auto answerer = TestSupport::answerEveryMessage(shown);

        App app;
        app.Event_Open();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().contains(QStringLiteral("no such table: Dates")), qPrintable(shown.first()));
        QCOMPARE(MainWindow::Instance()->pmFilter->Text(), QStringLiteral("Miscellaneous"));
        QCOMPARE(MainWindow::Instance()->pmFuturePast->ListIndex(), 1);

        MainWindow::Instance()->Close();
        shown.clear();
        QVERIFY(app.RaiseAppleEvent(QStringLiteral("aevt"), QStringLiteral("rapp")));
        QCOMPARE(shown.size(), 1);
        QCOMPARE(MainWindow::Instance()->pmFilter->Text(), QStringLiteral("Miscellaneous"));
        endLaunch(app);
    }

    // Another program holds the file just as the categories are read (a backup at login): the
    // launch, or a window made anew, says so, and the saved category is still saved afterwards.
    void categoriesThatCannotBeReadAreReportedAndKeepTheSavedFilter_data()
    {
        QTest::addColumn<bool>("atReopen");
        QTest::newRow("launch") << false;
        QTest::newRow("window made anew") << true;
    }
    void categoriesThatCannotBeReadAreReportedAndKeepTheSavedFilter()
    {
        QFETCH(bool, atReopen);
        QVERIFY(!runOpen());
        {
            SecondConnection db(dbPath());
            QVERIFY(db.exec("insert into List (Name, ID) values ('Work', 2)"));
        }
        SupPrefs::PutPref(QStringLiteral("Filter"), QStringLiteral("2"));

        QStringList shown;
        const auto answerer = TestSupport::answerEveryMessage(shown);
        LockAtStatement lock(dbPath(), "SELECT * FROM List");
        lock.armed = !atReopen;
        App app;
        app.Event_Open();
        if (atReopen) {
            QCOMPARE(MainWindow::Instance()->pmFilter->Text(), QStringLiteral("Work"));
            MainWindow::Instance()->Close();
            lock.armed = true;
            QVERIFY(app.RaiseAppleEvent(QStringLiteral("aevt"), QStringLiteral("rapp")));
        }
        QCOMPARE(lock.taken, 1);
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().contains(QStringLiteral("Database error: 5\ndatabase is locked")),
                 qPrintable(shown.first()));
        MainWindow::Instance()->Close();
        QCOMPARE(SupPrefs::GetPref(QStringLiteral("Filter")), QStringLiteral("2"));
        endLaunch(app);
    }

    // A file with no tables holds nothing to lose: the launch sets it up as it sets up a new
    // file. One with some of the tables is the user's as it stands: reported and left alone.
    void fileWithoutTablesIsSetUp_data()
    {
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("reported");
        QTest::newRow("0 bytes") << QString() << QStringLiteral("Miscellaneous/1 events 0") << QStringList();
        QTest::newRow("a database without tables") << QStringLiteral("create table Gone (A); drop table Gone")
                                                   << QStringLiteral("Miscellaneous/1 events 0") << QStringList();
        QTest::newRow("categories only") << QStringLiteral(
                                                "create table List (Name varchar, ID integer NOT NULL PRIMARY KEY); "
                                                "insert into List values ('Work', 7)")
                                         << QStringLiteral("Work/7 events no such table: Dates")
                                         << QStringList{QStringLiteral("Database error: 1\nno such table: Dates")};
    }
    void fileWithoutTablesIsSetUp()
    {
        QFETCH(QString, schema);
        QFETCH(QString, stored);
        QFETCH(QStringList, reported);
        QDir().mkpath(dataHome() + QStringLiteral("/Quembravolt"));
        writeBytes(dbPath(), QByteArray());
        if (!schema.isEmpty())
            QVERIFY(SecondConnection(dbPath()).exec(schema.toUtf8().constData()));
        const QByteArray before = readBytes(dbPath());

        QStringList shown;
        {
            const auto answerer = TestSupport::answerEveryMessage(shown);
            App app;
            app.Event_Open();
            QVERIFY(!app.IsQuitting());
            endLaunch(app);
        }
        QCOMPARE(shown, reported);
        QCOMPARE(categories(dbPath()), stored);
        if (!reported.isEmpty())
            QCOMPARE(readBytes(dbPath()), before);
        QCOMPARE(QDir(dataHome() + QStringLiteral("/Quembravolt")).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("Quembravolt Vemmit.db")});
    }

    // A file with a damaged page: the launch shows what it can read and says what is wrong, and
    // a new event is refused with the same error, the file kept byte for byte.
    void damagedFileIsReadButNeverWritten()
    {
        QVERIFY(!runOpen());
        {
            Database db;
            db.setDatabaseFile(dbPath());
            QVERIFY(db.Connect());
            QVERIFY2(addManyEvents(db, 3000), qPrintable(db.ErrorMessage()));
        }
        QVERIFY(damagePage(dbPath(), 20));
        const QByteArray before = readBytes(dbPath());

        QStringList shown;
        const auto answerer = TestSupport::answerEveryMessage(shown);
        App app;
        app.Event_Open();
        QVERIFY(!app.IsQuitting());
        QCOMPARE(shown, QStringList{QStringLiteral("Database error: 11\ndatabase disk image is malformed")});
        QVERIFY(MainWindow::Instance()->Listbox1->ListCount() > 0);

        shown.clear();
        Globals::EditRecNo = -1;
        AddWindow *add = AddWindow::Instance();
        add->edDescription->setText(QStringLiteral("one more"));
        add->btnOK_Action();
        QCOMPARE(shown, QStringList{QStringLiteral("Database error: 11\ndatabase disk image is malformed")});
        QVERIFY(!add->IsClosed());
        QCOMPARE(add->edDescription->Text(), QStringLiteral("one more"));
        add->Close();
        endLaunch(app);
        QVERIFY(readBytes(dbPath()) == before);
    }

    void reopenIsTheOnlyHandledAppleEvent()
    {
        QVERIFY(!runOpen());
        App app;
        app.Event_Open();
        QVERIFY(!app.RaiseAppleEvent(QStringLiteral("aevt"), QStringLiteral("quit")));
        QVERIFY(!app.RaiseAppleEvent(QStringLiteral("misc"), QStringLiteral("rapp")));
        MainWindow::Instance()->Hide();
        QVERIFY(app.RaiseAppleEvent(QStringLiteral("aevt"), QStringLiteral("rapp")));
        QVERIFY(MainWindow::Instance()->isVisible());
        endLaunch(app);
    }

    // A second start (or a click on the tray icon) while the preferences are open: they keep the
    // keyboard, and the list is not read again under them.
    void reopenUnderAModalWindowBringsItUpAndDoesNothingElse()
    {
        QVERIFY(!runOpen());
        App app;
        app.Event_Open();
        MainWindow *w = MainWindow::Instance();
        QVERIFY(w->isVisible());
        w->CheckForAlerts = false;
        {
            SecondConnection db(dbPath());
            QVERIFY(db.exec("insert into Dates (TotalSecs, Description, Notes, List, Alert, WasAlerted) "
                            "values (4000000000, 'Added elsewhere', '', 'Miscellaneous', -1, 0)"));
        }
        bool closedByEscape = false;
        QTimer::singleShot(0, w, [&] {
            PrefsWindow *prefs = PrefsWindow::Instance();
            QVERIFY(app.RaiseAppleEvent(QStringLiteral("aevt"), QStringLiteral("rapp")));
            QTest::qWait(100);
            // Keys go where the window system sends them: to the active window.
            if (QWindow *active = QGuiApplication::focusWindow())
                QTest::keyClick(active, Qt::Key_Escape);
            closedByEscape = !PrefsWindow::HasInstance();
            if (!closedByEscape)
                prefs->Close();
        });
        PrefsWindow::Instance()->ShowModal();
        QVERIFY(closedByEscape);
        QCOMPARE(w->Listbox1->ListCount(), 0);
        // The next refresh reads the list and runs the alert pass the reopen left for it.
        QVERIFY(w->CheckForAlerts);
        endLaunch(app);
    }

    void reopenAfterCloseRestoresCategoriesAndFilters()
    {
        QVERIFY(!runOpen());
        App app;
        app.Event_Open();
        Globals::DB->SQLExecute(QStringLiteral("insert into List (Name, ID) values ('Work', 2)"));
        Globals::DB->Commit();
        MainWindow *w = MainWindow::Instance();
        w->PopulateCategories();
        w->pmFilter->setListIndex(2);
        w->pmFuturePast->setListIndex(1);
        w->Close();

        QVERIFY(app.RaiseAppleEvent(QStringLiteral("aevt"), QStringLiteral("rapp")));
        w = MainWindow::Instance();
        QCOMPARE(w->pmFilter->ListCount(), 3);
        QCOMPARE(w->pmFilter->Text(), QStringLiteral("Work"));
        QCOMPARE(w->pmFuturePast->ListIndex(), 1);
        endLaunch(app);
    }
};

VEMMIT_TEST(tst_App)
#include "tst_App.moc"
