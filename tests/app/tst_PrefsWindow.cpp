/*
 * Drives the preferences sheet through its own controls and checks what it loads, what OK writes,
 * and what is left on disk when a store or a removal fails. A typical test writes a settings file,
 * opens the sheet with PrefsWindow::Instance(), changes controls, pushes a button and reads the
 * files back byte for byte. The order matters: init gives each row a new configuration folder, and
 * the sheet has to be opened after the settings are written. The main window's CheckForAlerts flag
 * shows whether OK refreshed the list, and the SafeFile step hook makes chosen store steps fail.
 */
#include "TestSupport.h"

#include "eventlist/EventDb.h"

#include "app/PrefsWindow.h"
#include "app/SupPrefs.h"
#include "eventlist/MainWindow.h"
#include "platform/CheckBox.h"
#include "platform/Listbox.h"
#include "platform/LoginItems.h"
#include "platform/PopupMenu.h"
#include "platform/PushButton.h"
#include "platform/SafeFile.h"
#include "platform/TextField.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

// The sheet and the main window are shared instances reached through Instance(). After OK has
// closed the sheet, a test asks the old pointer for nothing but IsClosed() and fetches a new one
// to go on.
class tst_PrefsWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_config;

    // The folder is made first because the configuration folder of a new row is empty. A failed
    // QVERIFY here marks the test as failed but returns from this helper alone, so the caller
    // still runs on. The file is closed when f goes out of scope, so the bytes are on disk before
    // the sheet is opened.
    static void writePrefs(const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(SupPrefs::PrefFilePath()).absolutePath());
        QFile f(SupPrefs::PrefFilePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that cannot be opened reads as empty, the same as an empty file. The "no file" row of
    // openLoadsPrefs relies on this: it compares the settings with an empty array after opening
    // the sheet.
    static QByteArray readAll(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QByteArray readPrefs() { return readAll(SupPrefs::PrefFilePath()); }
    // Runs OK and tells whether it refreshed the main list: the refresh disarms the alerts.
    static bool okRefreshes(PrefsWindow *w)
    {
        // The flag is set right before the push, so finding it false afterwards can be put down to
        // OK and not to something earlier in the test.
        MainWindow::Instance()->CheckForAlerts = true;
        w->btnOK->Push();
        return !MainWindow::Instance()->CheckForAlerts;
    }

private slots:
    void init()
    {
        // Assigning the new folder destroys the previous QTemporaryDir and with it the files of
        // the row before. The variable is set before any test code asks for a path.
        m_config = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", m_config->path().toLocal8Bit());
    }
    void cleanup()
    {
        // Asking HasInstance() first keeps Instance() from creating a sheet just to close it. This
        // matters after a failed check too, as the test then returns early and leaves its sheet
        // open.
        if (PrefsWindow::HasInstance())
            PrefsWindow::Instance()->Close();
        MainWindow::Release();
        // One pass of the event loop lets posted events and deferred deletions run now, not in the
        // middle of the next row.
        QTest::qWait(0);
    }

    void layout()
    {
        PrefsWindow *w = PrefsWindow::Instance();
        QCOMPARE(w->Title(), QStringLiteral("Preferences"));
        QCOMPARE(w->size(), QSize(433, 176));
        QCOMPARE(w->Frame(), int(Window::SheetFrame));
        QCOMPARE(w->cbBadge->geometry(), QRect(20, 64, 309, 20));
        QCOMPARE(w->edDays->geometry(), QRect(333, 63, 28, 22));
        QCOMPARE(w->pmSound->ListCount(), 14);
        QStringList sounds;
        // The order is part of the check, since other tests choose sounds by zero-based row: 1 is
        // Blow, 3 Frog, 5 Glass, 7 Morse and 13 Tink. The settings file holds the name, not the
        // row.
        for (int i = 0; i < w->pmSound->ListCount(); ++i)
            sounds << w->pmSound->List(i);
        QCOMPARE(sounds.join(QLatin1Char(',')), QStringLiteral("Basso,Blow,Bottle,Frog,Funk,Glass,Hero,Morse,Ping,Pop,"
                                                               "Purr,Sosumi,Submarine,Tink"));
        // With no default button, Return has nothing to push; returnDoesNothing checks the same
        // from the keyboard.
        QVERIFY(!w->btnOK->Default());
        QVERIFY(!w->btnCancel->Default());
    }

    void openLoadsPrefs_data()
    {
        QTest::addColumn<QByteArray>("prefs");
        QTest::addColumn<QString>("boxes"); // ShowOnStart, AutoStart, Badge, ConfirmDeletes as 0/1
        QTest::addColumn<QString>("days");
        QTest::addColumn<int>("soundRow");
        QTest::newRow("first-run values") << QByteArray("ShowOnStart=True\nAutoStart=True\nBadge=True\nBadgeDays=2\n"
                                                        "Sound=Blow\nConfirmDeletes=True\n")
                                          << "1111"
                                          << "2" << 1;
        // This row writes no file at all. A missing BadgeDays shows 0, unlike a number out of
        // range, which shows 2; a missing Sound chooses Blow, unlike an unknown name, which
        // chooses no row.
        QTest::newRow("no file: unticked, day count 0, Blow") << QByteArray() << "0000"
                                                              << "0" << 1;
        QTest::newRow("only the exact text of True ticks")
            << QByteArray("ShowOnStart=true\nAutoStart=False\nBadge=1\nConfirmDeletes=True\n") << "0001"
            << "0" << 1;
        // 31 is the highest count that is kept and 0 the lowest: the rows on either side, 32 and
        // -1, both fall back to 2.
        QTest::newRow("31 stands") << QByteArray("BadgeDays=31\nSound=Tink\n") << "0000"
                                   << "31" << 13;
        QTest::newRow("32 is out of range") << QByteArray("BadgeDays=32\n") << "0000"
                                            << "2" << 1;
        QTest::newRow("-1 is out of range") << QByteArray("BadgeDays=-1\n") << "0000"
                                            << "2" << 1;
        QTest::newRow("0 stands") << QByteArray("BadgeDays=0\nSound=Basso\n") << "0000"
                                  << "0" << 0;
        // The number is read from the front of the text up to the first character that does not
        // fit a whole number, so "7.9 days" gives 7 without rounding up to 8.
        QTest::newRow("leading number, fraction dropped") << QByteArray("BadgeDays=7.9 days\n") << "0000"
                                                          << "7" << 1;
        QTest::newRow("unknown sound chooses no row") << QByteArray("Sound=Trumpet\n") << "0000"
                                                      << "0" << -1;
    }
    void openLoadsPrefs()
    {
        QFETCH(QByteArray, prefs);
        QFETCH(QString, boxes);
        if (!prefs.isEmpty())
            writePrefs(prefs);
        PrefsWindow *w = PrefsWindow::Instance();
        // The four boxes are joined into one string, so a failure shows them all at once: "0001"
        // means that just the box for confirming deletes is ticked.
        const QString shown = QString::number(w->cbShowOnStart->Value()) + QString::number(w->cbAutoStart->Value()) +
                              QString::number(w->cbBadge->Value()) + QString::number(w->cbConfirm->Value());
        QCOMPARE(shown, boxes);
        QTEST(w->edDays->Text(), "days");
        QTEST(w->pmSound->ListIndex(), "soundRow");
        // OK compares against these two saved values to decide on a refresh. They hold what the
        // sheet shows, not what the file says: with BadgeDays=32 the saved count is 2.
        QCOMPARE(w->SavedBadgeValue, w->cbBadge->Value());
        QCOMPARE(w->SavedBadgeDays, w->edDays->Text().toInt());
        // Opening reads only.
        QCOMPARE(readPrefs(), prefs);
    }

    void okWritesAllSixKeysAndCloses()
    {
        // X stands for a key the sheet does not know and must survive. 99 is out of range and
        // Trumpet is unknown, so both lines have to be rewritten from what the sheet shows.
        writePrefs("X=5\nBadgeDays=99\nSound=Trumpet\n");
        PrefsWindow *w = PrefsWindow::Instance();
        w->cbShowOnStart->setValue(true);
        w->cbAutoStart->setValue(false);
        w->cbConfirm->setValue(true);
        w->pmSound->setListIndex(7);
        w->btnOK->Push();
        // Keys already in the file keep their place and get new values, while missing ones are
        // added at the end. X, BadgeDays and Sound therefore stay in front and the other four
        // follow. Badge was absent and left alone, so it is written as False.
        QCOMPARE(readPrefs(), QByteArray("X=5\nBadgeDays=2\nSound=Morse\nShowOnStart=True\nAutoStart=False\n"
                                         "Badge=False\nConfirmDeletes=True\n"));
        QVERIFY(w->IsClosed());
        // The closed sheet has also given up its place as the shared instance, so the next
        // Instance() call loads the settings afresh.
        QVERIFY(!PrefsWindow::HasInstance());
    }

    // The stored 40 is shown and remembered as 2. OK then finds 2 equal to 2 and does not refresh,
    // though the line in the file changes from 40 to 2.
    void okWithNothingChangedWritesWhatIsShown()
    {
        writePrefs("Badge=True\nBadgeDays=40\n");
        PrefsWindow *w = PrefsWindow::Instance();
        QVERIFY(!okRefreshes(w));
        QCOMPARE(readPrefs(), QByteArray("Badge=True\nBadgeDays=2\nShowOnStart=False\nAutoStart=False\n"
                                         "Sound=Blow\nConfirmDeletes=False\n"));
    }

    void okRefreshesOnlyForBadgeChanges_data()
    {
        QTest::addColumn<QByteArray>("prefs");
        QTest::addColumn<QString>("days");
        QTest::addColumn<bool>("toggleBadge");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("refresh");
        // Most rows start from a ticked badge with a count of 2, so the refresh column says
        // whether the stored result differs from that pair.
        const QByteArray two("Badge=True\nBadgeDays=2\n");
        // The typed 40 is out of range and becomes 2 before the comparison. As 2 was loaded, the
        // list is left alone even though the text in the field was changed.
        QTest::newRow("40 stores 2, as loaded") << two << "40" << false << "2" << false;
        QTest::newRow("empty field stores 0") << two << "" << false << "0" << true;
        QTest::newRow("a word stores 0") << two << "soon" << false << "0" << true;
        // A word counts as 0, the number already loaded, so this is the one row with a word that
        // does not refresh.
        QTest::newRow("0 loaded, word stays 0") << QByteArray("BadgeDays=0\n") << "soon" << false << "0" << false;
        QTest::newRow("31") << two << "31" << false << "31" << true;
        // The comparison is between numbers, not texts: " 2.5" loses its leading space and its
        // fraction and is again 2.
        QTest::newRow("same count written differently") << two << " 2.5" << false << "2" << false;
        QTest::newRow("badge box alone") << two << "2" << true << "2" << true;
        QTest::newRow("box and count both") << two << "5" << true << "5" << true;
    }
    void okRefreshesOnlyForBadgeChanges()
    {
        QFETCH(QByteArray, prefs);
        QFETCH(QString, days);
        QFETCH(bool, toggleBadge);
        writePrefs(prefs);
        PrefsWindow *w = PrefsWindow::Instance();
        w->edDays->setText(days);
        // Turning the box over, instead of setting a fixed value, makes a real change whatever the
        // row's settings loaded.
        if (toggleBadge)
            w->cbBadge->setValue(!w->cbBadge->Value());
        // Changes that are not the badge's do not refresh.
        w->cbShowOnStart->setValue(!w->cbShowOnStart->Value());
        w->cbConfirm->setValue(!w->cbConfirm->Value());
        w->pmSound->setListIndex(3);
        QTEST(okRefreshes(w), "refresh");
        // Reads the setting back after OK, so the row checks the number that was stored and not
        // the text left in the field.
        QTEST(SupPrefs::GetPref(QStringLiteral("BadgeDays")), "stored");
    }

    void badgeRefreshKeepsTheSelectedRow_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("second row") << 1;
        QTest::newRow("no row") << -1;
    }
    void badgeRefreshKeepsTheSelectedRow()
    {
        QFETCH(int, row);
        // Stays in scope for the whole row, ahead of the static add calls, though nothing names it
        // again.
        EventDb db;
        for (int i = 1; i <= 3; ++i)
            EventDb::add(Date(), QStringLiteral("Event %1").arg(i));
        MainWindow *main = MainWindow::Instance();
        // The three events have to be in the list before a row can be selected, so the list is
        // filled first and the selection made after it.
        main->UpdateList(-1);
        QCOMPARE(main->Listbox1->ListCount(), 3);
        main->Listbox1->setListIndex(row);

        writePrefs("Badge=True\nBadgeDays=2\n");
        PrefsWindow *w = PrefsWindow::Instance();
        // The settings loaded a ticked badge, so unticking it is the change that makes OK refresh.
        // Without it the row would pass with no refresh having taken place.
        w->cbBadge->setValue(false);
        QVERIFY(okRefreshes(w));
        // The refresh must bring back row 1 as row 1, and a list with nothing selected must stay
        // at -1 and not jump to its first row.
        QCOMPARE(main->Listbox1->ListIndex(), row);
        QCOMPARE(main->Listbox1->ListCount(), 3);
    }

    void cancelAndEscapeWriteNothing_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("Cancel") << 0;
        QTest::newRow("Escape in the day field") << 1;
        QTest::newRow("Escape on the window") << 2;
    }
    void cancelAndEscapeWriteNothing()
    {
        QFETCH(int, how);
        const QByteArray prefs("Badge=True\nBadgeDays=2\nAutoStart=True\n");
        writePrefs(prefs);
        PrefsWindow *w = PrefsWindow::Instance();
        // The sheet is shown here, unlike in the tests that just push OK, because two of the rows
        // send it key presses.
        w->Show();
        w->cbBadge->setValue(false);
        w->cbAutoStart->setValue(false);
        // 9 is within range and differs from 2, so if either way of leaving went through OK the
        // change would show in the file.
        w->edDays->setText(QStringLiteral("9"));
        // Armed after the edits and right before leaving: the flag still being true at the end
        // shows that the list was not refreshed.
        MainWindow::Instance()->CheckForAlerts = true;
        // Escape goes once to the day field and once to the window itself, since a field with the
        // focus gets the key first and has to let it through.
        if (how == 0)
            w->btnCancel->Push();
        else
            QTest::keyClick(how == 1 ? static_cast<QWidget *>(w->edDays) : w, Qt::Key_Escape);
        QVERIFY(w->IsClosed());
        QCOMPARE(readPrefs(), prefs);
        QVERIFY(MainWindow::Instance()->CheckForAlerts);
        // The settings say AutoStart=True but no entry was made beforehand, so this also shows
        // that opening the sheet does not create one.
        QVERIFY(!QFile::exists(LoginItems::EntryPath(PrefsWindow::LoginItemFile())));
    }

    void returnDoesNothing()
    {
        writePrefs("Badge=True\n");
        PrefsWindow *w = PrefsWindow::Instance();
        w->Show();
        // An edit is left pending, so a Return that acted as OK would turn the stored line into
        // Badge=False.
        w->cbBadge->setValue(false);
        QTest::keyClick(w->edDays, Qt::Key_Return);
        QTest::keyClick(w, Qt::Key_Return);
        QVERIFY(!w->IsClosed());
        QCOMPARE(readPrefs(), QByteArray("Badge=True\n"));
    }

    void okAddsOrRemovesTheLoginItem()
    {
        const QString program = PrefsWindow::LoginItemFile();
        QCOMPARE(QFileInfo(program).fileName(), QStringLiteral("vemmit"));
        // The entry names the real program, so without a built one there is nothing to register
        // and the test is skipped, not failed.
        if (!QFileInfo::exists(program))
            QSKIP("the program is not built next to the tests");
        const QString entry = LoginItems::EntryPath(program);

        PrefsWindow *w = PrefsWindow::Instance();
        w->cbAutoStart->setValue(true);
        w->btnOK->Push();
        QFile f(entry);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray entryText = f.readAll();
        // The line breaks on both sides make this match a whole line; a longer value or another
        // key ending in Exec would not pass.
        QVERIFY(entryText.contains("\nExec=" + LoginItems::ExecValue(program).toUtf8() + "\n"));
        QVERIFY(entryText.contains("\nName=Vemmit\n"));
        f.close();

        // The ticked box read back, and OK again keeps the one entry.
        w = PrefsWindow::Instance();
        // The sheet was opened anew, so the tick comes from the stored setting and not from the
        // control set above.
        QVERIFY(w->cbAutoStart->Value());
        w->btnOK->Push();
        QVERIFY(QFile::exists(entry));

        w = PrefsWindow::Instance();
        w->cbAutoStart->setValue(false);
        w->btnOK->Push();
        QVERIFY(!QFile::exists(entry));
        QCOMPARE(SupPrefs::GetPref(QStringLiteral("AutoStart")), QStringLiteral("False"));
    }

    // The start-up entry is the program's own file: a link at its path (a menu entry linked into
    // the autostart folder by hand) is replaced by it and later removed, and what the link leads
    // to is never written, wherever it is and whatever it is.
    void okReplacesALinkedEntryAndLeavesItsTarget_data()
    {
        // The kind is compared as text in the test below, so a row renamed here has to be renamed
        // there too.
        QTest::addColumn<QString>("kind");
        QTest::newRow("menu entry of the user's") << "menu entry";
        QTest::newRow("file in a folder the user cannot write") << "read-only folder";
        QTest::newRow("pipe") << "pipe";
    }
    void okReplacesALinkedEntryAndLeavesItsTarget()
    {
        QFETCH(QString, kind);
        const QString program = PrefsWindow::LoginItemFile();
        if (!QFileInfo::exists(program))
            QSKIP("the program is not built next to the tests");
        const QString entry = LoginItems::EntryPath(program);
        const QString folder = m_config->path() + QStringLiteral("/applications");
        QVERIFY(QDir().mkpath(folder));
        const QString target = folder + QStringLiteral("/vemmit.desktop");
        const QByteArray menuEntry("[Desktop Entry]\nType=Application\nName=Vemmit\nExec=vemmit\nIcon=vemmit\n"
                                   "Categories=Office;Calendar;\nStartupWMClass=vemmit\n");
        // Opening a pipe for writing waits until someone reads it, so a store that followed the
        // link would hang here or leave its bytes unseen, not replace the pipe.
        if (kind == QLatin1String("pipe")) {
            QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0644), 0);
        } else {
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(menuEntry);
        }
        // The folder loses its write permission after the target has been made in it; the other
        // way round the target could not be created.
        if (kind == QLatin1String("read-only folder"))
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        // Gives the write permission back however the test ends, including a failed check that
        // returns early, so that the temporary folder can be deleted with its contents.
        const auto restore = qScopeGuard([&folder] {
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        });
        QVERIFY(QDir().mkpath(QFileInfo(entry).absolutePath()));
        QVERIFY(QFile::link(target, entry));
        // A pipe is checked by its type alone, because reading it would wait for a writer. lstat
        // looks at the path itself, so a link put in the pipe's place would not pass for it.
        const auto targetUnchanged = [&] {
            struct stat st {};
            if (kind == QLatin1String("pipe"))
                return ::lstat(QFile::encodeName(target).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
            return readAll(target) == menuEntry;
        };

        PrefsWindow *w = PrefsWindow::Instance();
        w->cbAutoStart->setValue(true);
        QStringList shown;
        {
            const auto answerer = TestSupport::answerEveryMessage(shown);
            w->btnOK->Push();
        }
        QCOMPARE(shown, QStringList());
        QVERIFY(w->IsClosed());
        QVERIFY(targetUnchanged());
        const QFileInfo written(entry);
        // isFile() follows links, so it alone would accept the old link to the menu entry. This
        // check comes first to make sure that the path is a file of its own.
        QVERIFY(!written.isSymLink());
        QVERIFY(written.isFile());
        QVERIFY(readAll(entry).contains("\nExec=" + LoginItems::ExecValue(program).toUtf8() + "\n"));
        // Nothing of the program's is left beside the target either.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("vemmit.desktop")});

        // Unticked, the link found again at the path goes, never its target.
        QFile::remove(entry);
        // Puts the link back over the path for the second half, where OK has to remove it with the
        // box unticked.
        QVERIFY(QFile::link(target, entry));
        w = PrefsWindow::Instance();
        w->cbAutoStart->setValue(false);
        w->btnOK->Push();
        QVERIFY(w->IsClosed());
        // Both checks are needed: exists() looks through a link to its target and says false for a
        // dangling one, while isSymLink() looks at the path itself.
        QVERIFY(!QFileInfo(entry).isSymLink());
        QVERIFY(!QFileInfo::exists(entry));
        QVERIFY(targetUnchanged());
    }

    // The entry renamed into place but its folder not synced may be lost in a crash: that is said
    // as any other failed step of the store is, and the sheet stays for another try.
    void okWhoseEntryFolderCannotBeSyncedSaysSo()
    {
        const QString program = PrefsWindow::LoginItemFile();
        if (!QFileInfo::exists(program))
            QSKIP("the program is not built next to the tests");
        const QString entry = LoginItems::EntryPath(program);
        PrefsWindow *w = PrefsWindow::Instance();
        w->cbAutoStart->setValue(true);
        // A hook that returns false makes the step fail. Here that is the folder sync of paths
        // ending in ".desktop", so the settings file is stored as usual and one message is
        // expected.
        SafeFile::setStepHookForTests([](SafeFile::Step at, const QString &path) {
            return at != SafeFile::Step::FolderSync || !path.endsWith(QLatin1String(".desktop"));
        });
        QStringList shown;
        {
            const auto answerer = TestSupport::answerEveryMessage(shown);
            w->btnOK->Push();
        }
        // The hook is shared by all stores, so it is taken out before the checks: a failed check
        // returns early and would leave it in place for later tests. The second OK below needs it
        // gone as well.
        SafeFile::setStepHookForTests({});
        QCOMPARE(shown, QStringList{QStringLiteral("Unable to write the start-up entry \"") + entry +
                                    QStringLiteral("\": Input/output error.")});
        QVERIFY(!w->IsClosed());
        w->btnOK->Push();
        QVERIFY(w->IsClosed());
    }

    // A store that fails is said, with the file and the system's reason, once for each file; the
    // files stay as they were, the start-up entry is never missing on the way (a kill at any step
    // leaves one), and the sheet keeps the user's choices for another try.
    void okThatCannotStoreSaysSoAndLosesNothing_data()
    {
        QTest::addColumn<QString>("failing"); // the end of the paths whose stores fail
        QTest::addColumn<SafeFile::Step>("step");
        // Each of the four steps gives two rows, one failing for the settings file and one for the
        // start-up entry, so the two stores are checked apart from each other.
        for (auto [step, name] : {std::pair{SafeFile::Step::Create, "create"},
                                  {SafeFile::Step::Write, "write"},
                                  {SafeFile::Step::Sync, "sync"},
                                  {SafeFile::Step::Rename, "rename"}}) {
            QTest::addRow("settings, %s fails", name) << ".prefs" << step;
            QTest::addRow("start-up entry, %s fails", name) << ".desktop" << step;
        }
        QTest::newRow("full disk: both") << "" << SafeFile::Step::Write;
    }
    void okThatCannotStoreSaysSoAndLosesNothing()
    {
        QFETCH(QString, failing);
        QFETCH(SafeFile::Step, step);
        const QString program = PrefsWindow::LoginItemFile();
        if (!QFileInfo::exists(program))
            QSKIP("the program is not built next to the tests");
        const QString entry = LoginItems::EntryPath(program);
        const QByteArray prefs("ShowOnStart=True\nAutoStart=True\nBadge=True\nBadgeDays=2\nSound=Blow\n"
                               "ConfirmDeletes=True\n");
        writePrefs(prefs);
        // The entry starts with another name, so its old bytes differ from what OK would write. A
        // failed store that still replaced the entry would be noticed, and the last check can see
        // the new name arrive.
        QVERIFY(LoginItems().AddFile(program, QStringLiteral("Old name")));
        const QByteArray entryBefore = readAll(entry);

        PrefsWindow *w = PrefsWindow::Instance();
        w->cbShowOnStart->setValue(false);
        w->pmSound->setListIndex(5);
        int stepsWithoutEntry = 0;
        // Runs at each store step of either file and first looks at the entry on disk. If a step
        // finds it missing or without its heading, the count goes up; then the step fails if both
        // its kind and its path match the row.
        SafeFile::setStepHookForTests([&](SafeFile::Step at, const QString &path) {
            stepsWithoutEntry += !readAll(entry).startsWith("[Desktop Entry]\n");
            return at != step || !path.endsWith(failing);
        });
        QStringList shown;
        {
            const auto answerer = TestSupport::answerEveryMessage(shown);
            w->btnOK->Push();
        }
        SafeFile::setStepHookForTests({});

        // Uses the same ending test as the hook, so the expected messages follow from the row's
        // suffix. The settings message is listed first because OK reports that store first.
        const bool settingsFail = QStringLiteral(".prefs").endsWith(failing);
        const bool entryFails = QStringLiteral(".desktop").endsWith(failing);
        QStringList expected;
        if (settingsFail)
            expected << QStringLiteral("Unable to save the settings in \"") + SupPrefs::PrefFilePath() +
                            QStringLiteral("\": No space left on device.");
        if (entryFails)
            expected << QStringLiteral("Unable to write the start-up entry \"") + entry +
                            QStringLiteral("\": No space left on device.");
        QCOMPARE(shown, expected);
        QCOMPARE(stepsWithoutEntry, 0);
        // Just the file whose store failed has to keep its old bytes. The other one may already
        // hold the new values, since one failure does not stop the second store.
        if (settingsFail)
            QCOMPARE(readPrefs(), prefs);
        if (entryFails)
            QCOMPARE(readAll(entry), entryBefore);
        // Nothing half-written is left beside either.
        for (const QString &file : {SupPrefs::PrefFilePath(), entry})
            QCOMPARE(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                     QStringList{QFileInfo(file).fileName()});

        // The choices are still there; once the cause is gone, OK keeps them and closes.
        QVERIFY(!w->IsClosed());
        // The hook is gone, so the same sheet with the same choices now stores both files:
        // ShowOnStart is False and row 5 is written as Glass.
        w->btnOK->Push();
        QVERIFY(w->IsClosed());
        QCOMPARE(readPrefs(), QByteArray("ShowOnStart=False\nAutoStart=True\nBadge=True\nBadgeDays=2\n"
                                         "Sound=Glass\nConfirmDeletes=True\n"));
        QVERIFY(readAll(entry).contains("\nName=Vemmit\n"));
    }

    void okThatCannotRemoveTheEntrySaysSo()
    {
        const QString program = PrefsWindow::LoginItemFile();
        if (!QFileInfo::exists(program))
            QSKIP("the program is not built next to the tests");
        // Something at the entry's place that a removal of a file cannot take away.
        const QString entry = LoginItems::EntryPath(program);
        // A folder that itself holds a folder can be taken away neither as a file nor as an empty
        // folder, so the removal is sure to fail.
        QVERIFY(QDir().mkpath(entry + QStringLiteral("/inside")));
        writePrefs("AutoStart=True\n");
        PrefsWindow *w = PrefsWindow::Instance();
        w->cbAutoStart->setValue(false);
        QStringList shown;
        {
            const auto answerer = TestSupport::answerEveryMessage(shown);
            w->btnOK->Push();
        }
        QCOMPARE(shown, QStringList{QStringLiteral("Unable to remove the start-up entry \"") + entry +
                                    QStringLiteral("\": Is a directory.")});
        QVERIFY(!w->IsClosed());
        // The setting is stored even though the entry could not be removed. The sheet stays open,
        // so the user can push OK again once the path is clear.
        QCOMPARE(SupPrefs::GetPref(QStringLiteral("AutoStart")), QStringLiteral("False"));
    }
};

VEMMIT_TEST(tst_PrefsWindow)
#include "tst_PrefsWindow.moc"
