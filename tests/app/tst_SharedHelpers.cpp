/*
 * Checks the helpers that several windows share: theme colours, the version text, centring,
 * quoting, and opening the user manual in a PDF viewer. The colour tests swap in a fake theme
 * lookup and count its calls. The manual tests build a small desktop of viewer entries and default
 * lists inside the test's own home, wait until the lookup sees it, call Globals::DoHelp() and read
 * what a viewer script recorded. Two tests start the test program again as a child process, one to
 * run it without the manual beside it and one to run it under other system folders.
 */
#include "TestSupport.h"

#include "app/Globals.h"
#include "app/NotifyWindow.h"
#include "app/SupMisc.h"
#include "platform/DesktopLaunch.h"
#include "platform/Folders.h"
#include "platform/Label.h"
#include "platform/PushButton.h"
#include "platform/Text.h"
#include "platform/ThemeBrush.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPalette>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Counts theme lookups and answers with the colour the test asks for.
struct FakeTheme {
    int calls = 0;
    // Red, green, blue and alpha as fractions of 1. A test may replace them after construction,
    // because the lookup reads this member at each call.
    std::vector<float> components{0.2f, 0.4f, 0.6f, 1.0f};
    FakeTheme()
    {
        // The lookup keeps a pointer to this object, so it has to be taken out again before the
        // object goes; the destructor does that. The brush number is ignored, and the answer is
        // the same for each brush.
        ThemeBrush::setLookupForTesting([this](int) {
            ++calls;
            return components;
        });
    }
    ~FakeTheme() { ThemeBrush::setLookupForTesting(nullptr); }
};

// The message the next note or error sheet shows; answers it with "OK".
QString nextNotifyMessage(std::function<void()> action)
{
    // The answer is set up before the action runs, because a modal sheet does not return until it
    // is closed. If no NotifyWindow comes up, the text stays empty, so a comparison with the
    // expected message fails.
    QString text;
    TestSupport::answerNextModal([&](QWidget *modal) {
        if (auto *w = qobject_cast<NotifyWindow *>(modal)) {
            text = w->stMsg->text();
            w->btnOk->click();
        }
    });
    action();
    return text;
}

// Replaces the whole file. As in any helper, a failed QVERIFY2 returns from here and not from the
// calling test.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    f.write(content);
}

// Adds the owner's execute permission to those the new file already has, so that the script can be
// started as a program.
void writeProgram(const QString &path, const QByteArray &content)
{
    writeFile(path, content);
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
}

// A viewer's desktop entry whose quoted program gets the file; a PDF viewer unless told.
QByteArray viewerEntry(const QString &program, const QString &types = QStringLiteral("application/pdf;"))
{
    // Both texts go in with one arg() call, so a percent sign inside the path is not taken for a
    // place to fill. The %f has no digit and stays for the launcher to replace with the file. The
    // quotes allow a path with a space, such as "fake viewer.sh".
    return QStringLiteral("[Desktop Entry]\nType=Application\nName=Viewer\nExec=\"%1\" %f\nMimeType=%2\n")
        .arg(program, types)
        .toUtf8();
}

// The desktop the tests run in: the user's and the system's applications and default lists, in
// the folders the test program set apart for them.
class PdfDesktop {
public:
    // Empties the folders; false, touching nothing, if any of them lies outside the test's home.
    bool reset() const
    {
        // The slash at the end keeps a neighbour with the same beginning out: for a home of
        // /tmp/h, the folder /tmp/h2/x does not pass. A variable that is not set gives
        // "/applications" or nothing, which does not pass either. All folders are checked before
        // the first one is removed.
        const QString home = TestSupport::isolatedHome() + QLatin1Char('/');
        for (const QString &folder : {userApps(), systemApps(), userConfig(), systemConfig(), dir()}) {
            if (!folder.startsWith(home))
                return false;
        }
        for (const QString &folder : {userApps(), systemApps(), dir()}) {
            QDir(folder).removeRecursively();
            QDir().mkpath(folder);
        }
        // The configuration folders are not emptied like the others: just the list of defaults is
        // removed, and whatever else they hold stays.
        for (const QString &folder : {userConfig(), systemConfig()}) {
            QDir().mkpath(folder);
            QFile::remove(folder + QStringLiteral("/mimeapps.list"));
        }
        return true;
    }
    QString userApps() const { return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications"); }
    QString systemApps() const
    {
        // The variable may list several folders with colons between them; the first one is used.
        return qEnvironmentVariable("XDG_DATA_DIRS").section(QLatin1Char(':'), 0, 0) + QStringLiteral("/applications");
    }
    QString userConfig() const { return qEnvironmentVariable("XDG_CONFIG_HOME"); }
    QString systemConfig() const { return qEnvironmentVariable("XDG_CONFIG_DIRS").section(QLatin1Char(':'), 0, 0); }
    // Where the viewers' programs and what they record go.
    QString dir() const { return TestSupport::isolatedHome() + QStringLiteral("/viewers"); }

    void addViewer(const QString &folder, const QString &name, const QString &program,
                   const QString &types = QStringLiteral("application/pdf;")) const
    {
        writeFile(folder + QLatin1Char('/') + name + QStringLiteral(".desktop"), viewerEntry(program, types));
    }
    void setDefault(const QString &folder, const QString &entry) const
    {
        // Each call writes a new list, so a folder has one default for PDF documents, the last one
        // set.
        writeFile(folder + QStringLiteral("/mimeapps.list"),
                  "[Default Applications]\napplication/pdf=" + entry.toUtf8() + '\n');
    }
};

// A program that writes its argument count and first argument to `out`, the file appearing whole.
QString recordingProgram(const PdfDesktop &desktop, const char *name, const QString &out)
{
    // The script prints the number of its arguments and then the first one, each on a line. It
    // writes to a ".part" file and renames it, so a test that waits for the file never reads half
    // of it. The path stands in single quotes within the script and so must not contain one.
    const QString program = desktop.dir() + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".sh");
    writeProgram(
        program,
        QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '%1.part' && mv '%1.part' '%1'\n").arg(out).toUtf8());
    return program;
}

// The file name of the desktop entry that opens PDF documents, as the program finds it.
QString defaultPdfViewer()
{
    // When no entry is found the path is empty, and so is its file name; tests compare with
    // QString() to ask for "no viewer".
    return QFileInfo(DesktopLaunch::DefaultEntryFor(QStringLiteral("application/pdf"))).fileName();
}

} // namespace

// Qt Test runs the slots in the order they are declared, which the colour tests rely on. The class
// and slot names are also passed as text to the child runs below, so a renamed slot has to be
// renamed there too.
class tst_SharedHelpers : public QObject {
    Q_OBJECT
private slots:
    // Must run first: the colour cache starts as brush 0, black.
    void themeColorCache()
    {
        FakeTheme theme;
        // The cache already answers for brush 0, so asking for it gives black without a lookup.
        QCOMPARE(Globals::GetThemeColor(0), QColor(0, 0, 0));
        QCOMPARE(theme.calls, 0);

        // The fractions become 0 to 255: 0.2 gives about 51, 0.4 about 102 and 0.6 gives 153. The
        // first two are computed with the conversion itself, so tiny float errors cannot make them
        // differ.
        QCOMPARE(Globals::GetThemeColor(56), QColor(ToInteger(0.2f * 255.0), ToInteger(0.4f * 255.0), 153));
        Globals::GetThemeColor(56);
        QCOMPARE(theme.calls, 1);
        Globals::GetThemeColor(57);
        Globals::GetThemeColor(56);
        // The cache holds one brush. The second request for 56 cost nothing, but 57 pushes it out,
        // so 57 and then 56 are each looked up again: 1 + 2 = 3.
        QCOMPARE(theme.calls, 3);
    }

    void themeColorComponents_data()
    {
        QTest::addColumn<QList<float>>("components");
        QTest::addColumn<QColor>("expected");
        // 0.5 * 255 is 127.5, exactly between two integers. Taking the result from ToInteger keeps
        // the table right whichever way that function rounds halves.
        const int half = ToInteger(0.5 * 255.0);
        // Two components are a grey and its alpha: the first goes to red, green and blue, and the
        // second is not used.
        QTest::newRow("grey and alpha") << QList<float>{0.5f, 1.0f} << QColor(half, half, half);
        QTest::newRow("rgba, alpha ignored") << QList<float>{1.0f, 0.0f, 0.5f, 0.25f} << QColor(255, 0, half);
        QTest::newRow("no components") << QList<float>{} << QColor(255, 255, 255);
        // A single component is not taken as grey. It sets red to 0, while green and blue keep the
        // 255 they start with, as in the row with no components.
        QTest::newRow("one component") << QList<float>{0.0f} << QColor(0, 255, 255);
    }
    void themeColorComponents()
    {
        QFETCH(QList<float>, components);
        QFETCH(QColor, expected);
        FakeTheme theme;
        theme.components.assign(components.begin(), components.end());
        // Static, so it goes on counting from row to row: the four rows ask for 101 to 104. With
        // one fixed number the second row would get the first row's colour out of the cache.
        static int brush = 100; // a brush not asked for just before, so it is looked up
        QCOMPARE(Globals::GetThemeColor(++brush), expected);
        QCOMPARE(theme.calls, 1);
    }

    void themeColorFromPalette()
    {
        const QColor base = QApplication::palette().color(QPalette::Active, QPalette::Base);
        const QColor alternate = QApplication::palette().color(QPalette::Active, QPalette::AlternateBase);
        // No FakeTheme is alive here, so the colours come from the palette. themeColorCache ended
        // with the fake colour for 56 in the cache; the rows in between have pushed it out, and
        // that is why this test comes after them.
        QCOMPARE(Globals::GetThemeColor(56).rgb(), base.rgb());
        QCOMPARE(Globals::GetThemeColor(57).rgb(), alternate.rgb());
    }

    // The minor number is padded to two digits and what follows it is dropped: 1.5.0 becomes 1.05,
    // 1.12 stays, and three digits are kept whole, as in 2.123.
    void versionText_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("expected");
        QTest::newRow("1.5") << "1.5.0"
                             << "1.05";
        QTest::newRow("1.12") << "1.12"
                              << "1.12";
        QTest::newRow("2.0") << "2.0.0"
                             << "2.00";
        QTest::newRow("2.123") << "2.123.4"
                               << "2.123";
    }
    void versionText()
    {
        QFETCH(QString, version);
        QFETCH(QString, expected);
        // The version belongs to the whole application, so the real one is kept here and put back
        // after the comparison.
        const QString saved = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationVersion(version);
        QCOMPARE(Globals::GetVersionStr(), expected);
        QCoreApplication::setApplicationVersion(saved);
    }

    void centerWindow()
    {
        QWidget parent;
        // The odd height is chosen on purpose: it makes the vertical offset end in a half, so the
        // rounding is checked as well.
        parent.setGeometry(100, 50, 400, 301);
        QWidget w;
        w.setGeometry(0, 0, 200, 100);
        SupMisc::CenterWindow(&parent, &w);
        // 400/2 - 200/2 = 100; 301/2 - 100/2 = 100.5, made an Integer by the one rule
        QCOMPARE(w.geometry().topLeft(), QPoint(200, 50 + ToInteger(100.5)));
        QCOMPARE(w.size(), QSize(200, 100));

        // With either window missing the call changes nothing, so the odd position 7, 9 set here
        // must still be there after both calls.
        w.setGeometry(7, 9, 200, 100);
        SupMisc::CenterWindow(nullptr, &w);
        SupMisc::CenterWindow(&parent, nullptr);
        QCOMPARE(w.geometry(), QRect(7, 9, 200, 100));
    }

    // QStr puts double quotes around the text and leaves those inside it alone. EscapeSQLData
    // doubles each single quote and adds none around the text, so the caller has to supply the
    // outer ones.
    void quoting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("qstr");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("empty") << ""
                               << "\"\""
                               << "";
        QTest::newRow("double quote") << "a\"b"
                                      << "\"a\"b\""
                                      << "a\"b";
        QTest::newRow("two single quotes") << "it's Bob's"
                                           << "\"it's Bob's\""
                                           << "it''s Bob''s";
        QTest::newRow("plain") << "Work"
                               << "\"Work\""
                               << "Work";
    }
    void quoting()
    {
        QFETCH(QString, text);
        QFETCH(QString, qstr);
        QFETCH(QString, escaped);
        QCOMPARE(SupMisc::QStr(text), qstr);
        QCOMPARE(SupMisc::EscapeSQLData(text), escaped);
    }

    void helpMissing()
    {
        // The copy has no manual beside it, so when it runs this slot it goes past this branch to
        // the real check at the end. That is what stops the test from starting copies without end.
        if (QFile::exists(Folders::Resource(QStringLiteral("help.pdf")))) {
            // Run this check in a copy of the test program that has no resources beside it,
            // rather than touching the shared build tree.
            QTemporaryDir dir;
            QDir(dir.path()).mkpath(QStringLiteral("bin"));
            const QString copy =
                dir.path() + QStringLiteral("/bin/") + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
            QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
            QProcess run;
            run.start(copy, {QStringLiteral("tst_SharedHelpers"), QStringLiteral("helpMissing")});
            QVERIFY(run.waitForFinished(60000));
            const QByteArray output = run.readAllStandardOutput();
            QVERIFY2(run.exitCode() == 0, output.constData());
            // An exit code of 0 is not enough, since a skipped test gives it too. The PASS line
            // shows that the slot really ran in the copy.
            QVERIFY(output.contains("PASS   : tst_SharedHelpers::helpMissing()"));
            return;
        }
        QCOMPARE(nextNotifyMessage([] { Globals::DoHelp(); }),
                 QStringLiteral("User manual was not found, it is missing."));
    }

    // The user's chosen PDF viewer gets the manual as its one argument, with no shell between,
    // though the system lists another viewer as its default.
    void helpOpensInPreferredViewer()
    {
        const QString help = Folders::Resource(QStringLiteral("help.pdf"));
        if (!QFile::exists(help))
            QSKIP("help.pdf is not built");
        PdfDesktop desktop;
        // Has to succeed before anything is written, as the viewers and lists below go straight
        // into these folders.
        QVERIFY(desktop.reset());
        const QString out = desktop.dir() + QStringLiteral("/viewer-args.txt");
        const QString systemOut = desktop.dir() + QStringLiteral("/system-viewer-args.txt");
        // The script names hold a space, so an open that split the command at spaces would not
        // start either viewer.
        desktop.addViewer(desktop.userApps(), QStringLiteral("fakepdf"), recordingProgram(desktop, "fake viewer", out));
        desktop.addViewer(desktop.systemApps(), QStringLiteral("systempdf"),
                          recordingProgram(desktop, "system viewer", systemOut));
        desktop.setDefault(desktop.systemConfig(), QStringLiteral("systempdf.desktop"));
        desktop.setDefault(desktop.userConfig(), QStringLiteral("fakepdf.desktop"));
        // Entries and lists were written a moment ago and the lookup may not show them at once, so
        // it is asked again for up to 30 seconds. DoHelp() is called after it gives the expected
        // entry.
        QTRY_COMPARE_WITH_TIMEOUT(defaultPdfViewer(), QStringLiteral("fakepdf.desktop"), 30000);

        bool sheetShown = false;
        // If the open fails after all, the error sheet is hidden at once, so the test goes on and
        // reports it instead of waiting for an answer.
        TestSupport::ModalAnswer sheet([&](QWidget *modal) {
            sheetShown = true;
            modal->hide();
        });
        Globals::DoHelp();
        // The viewer runs as a process of its own and DoHelp() does not wait for it, so the test
        // waits for its file.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), 30000);
        QFile result(out);
        QVERIFY(result.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(result.readAll()), QStringLiteral("1\n") + help + QLatin1Char('\n'));
        QVERIFY(!sheetShown);
        QVERIFY(!QFile::exists(systemOut));
    }

    // A desktop with no default lists and no index of its entries (a bare window manager): the
    // viewers' own entries say what they open, and the first by folder precedence gets the
    // manual. Each viewer is "name:folder:types"; an expected "" is the error sheet.
    void helpFindsViewerByItsEntry_data()
    {
        QTest::addColumn<QStringList>("viewers");
        QTest::addColumn<QString>("expected");
        QTest::newRow("system folder only") << QStringList{"systempdf:system:application/pdf;"} << "systempdf";
        // The names are picked so that sorting them would choose the wrong one: "asystempdf" comes
        // before "zuserpdf", yet the user's folder wins.
        QTest::newRow("the user's folder first")
            << QStringList{"asystempdf:system:application/pdf;", "zuserpdf:user:image/png;application/pdf;"}
            << "zuserpdf";
        // An image viewer lists the type's alias "image/pdf": it would take the manual without
        // showing it, so a PDF viewer in a later folder gets it.
        QTest::newRow("not an alias of the type")
            << QStringList{"imageviewer:user:image/png;image/pdf;", "systempdf:system:application/pdf;"} << "systempdf";
        QTest::newRow("only other types") << QStringList{"textviewer:system:text/plain;"} << "";
    }
    void helpFindsViewerByItsEntry()
    {
        QFETCH(QStringList, viewers);
        QFETCH(QString, expected);
        const QString help = Folders::Resource(QStringLiteral("help.pdf"));
        if (!QFile::exists(help))
            QSKIP("help.pdf is not built");
        PdfDesktop desktop;
        QVERIFY(desktop.reset());
        QStringList outs;
        for (const QString &viewer : viewers) {
            // Gives name, folder and types. The types are separated by semicolons, so splitting at
            // colons leaves them in one piece.
            const QStringList parts = viewer.split(QLatin1Char(':'));
            const QString out = desktop.dir() + QLatin1Char('/') + parts[0] + QStringLiteral("-args.txt");
            outs << out;
            desktop.addViewer(parts[1] == QLatin1String("user") ? desktop.userApps() : desktop.systemApps(), parts[0],
                              recordingProgram(desktop, qPrintable(parts[0]), out), parts[2]);
        }
        // Makes sure that the lookup has no index to lean on and must read the entries themselves.
        QVERIFY(!QFile::exists(desktop.systemApps() + QStringLiteral("/mimeinfo.cache")));
        QTRY_COMPARE_WITH_TIMEOUT(defaultPdfViewer(),
                                  expected.isEmpty() ? QString() : expected + QStringLiteral(".desktop"), 30000);

        if (expected.isEmpty()) {
            QCOMPARE(nextNotifyMessage([] { Globals::DoHelp(); }), QStringLiteral("Unable to open the user manual."));
            // Keeps events running a little longer, so that a viewer started in spite of the error
            // has time to leave its file before the check below.
            QVERIFY(TestSupport::runEventsPast(200));
        } else {
            bool sheetShown = false;
            TestSupport::ModalAnswer sheet([&](QWidget *modal) {
                sheetShown = true;
                modal->hide();
            });
            Globals::DoHelp();
            const QString out = desktop.dir() + QLatin1Char('/') + expected + QStringLiteral("-args.txt");
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), 30000);
            QFile result(out);
            QVERIFY(result.open(QIODevice::ReadOnly));
            QCOMPARE(QString::fromUtf8(result.readAll()), QStringLiteral("1\n") + help + QLatin1Char('\n'));
            QVERIFY(!sheetShown);
        }
        // Each viewer except the expected one must have left no file. With no viewer expected,
        // this covers all of them.
        for (const QString &out : outs) {
            if (!out.endsWith(QLatin1Char('/') + expected + QStringLiteral("-args.txt")))
                QVERIFY2(!QFile::exists(out), qPrintable(out));
        }
    }

    // Any way the open fails says so in the error sheet.
    void helpFailures_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::newRow("no application for PDF") << false;
        QTest::newRow("the application cannot be started") << true;
    }
    void helpFailures()
    {
        QFETCH(bool, installed);
        if (!QFile::exists(Folders::Resource(QStringLiteral("help.pdf"))))
            QSKIP("help.pdf is not built");
        PdfDesktop desktop;
        QVERIFY(desktop.reset());
        // The entry and the user's default are both in place, but the script they name is never
        // written.
        if (installed) {
            // The user's choice, left behind when its program was removed.
            desktop.addViewer(desktop.userApps(), QStringLiteral("removedpdf"),
                              desktop.dir() + QStringLiteral("/removed viewer.sh"));
            desktop.setDefault(desktop.userConfig(), QStringLiteral("removedpdf.desktop"));
        }
        // Both rows expect the same answer: an entry whose program is not there counts as no
        // viewer, even though the user chose it.
        QTRY_COMPARE_WITH_TIMEOUT(defaultPdfViewer(), QString(), 30000);
        QCOMPARE(nextNotifyMessage([] { Globals::DoHelp(); }), QStringLiteral("Unable to open the user manual."));
    }

    // What the machine has installed and chosen, for every user and for its desktop, changes
    // nothing: the Help tests run as above with a viewer set up machine-wide.
    void helpIgnoresTheMachinesViewers()
    {
        // The child inherits this variable, so if it ever came to run this slot it would return
        // here and not start another child.
        if (qEnvironmentVariableIsSet("VEMMIT_FAKE_MACHINE"))
            return; // this is the run with the machine's viewer
        QTemporaryDir machine;
        const QString marker = machine.path() + QStringLiteral("/machine viewer ran");
        const QString program = machine.path() + QStringLiteral("/machine viewer.sh");
        // The viewer does nothing but create the marker, so the marker's absence at the end proves
        // that it was not started. Its path holds a space and is quoted in the script.
        writeProgram(program, QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(marker).toUtf8());
        const QString share = machine.path() + QStringLiteral("/share");
        const QString etc = machine.path() + QStringLiteral("/etc");
        QDir().mkpath(share + QStringLiteral("/applications"));
        QDir().mkpath(etc);
        writeFile(share + QStringLiteral("/applications/machinepdf.desktop"), viewerEntry(program));
        const QByteArray defaults = "[Default Applications]\napplication/pdf=machinepdf.desktop\n";
        // The same default is given in three places: the system list, the list with the desktop's
        // name in front, matching XDG_CURRENT_DESKTOP below, and the one beside the entries. None
        // of them may reach the tests in the child.
        writeFile(etc + QStringLiteral("/mimeapps.list"), defaults);
        writeFile(etc + QStringLiteral("/X-Test-mimeapps.list"), defaults);
        writeFile(share + QStringLiteral("/applications/mimeapps.list"), defaults);

        QProcess run;
        // Starts from the current environment, so the child still finds its libraries and display,
        // and then replaces the folders a machine would set.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VEMMIT_FAKE_MACHINE"), QStringLiteral("1"));
        env.insert(QStringLiteral("XDG_DATA_DIRS"), share);
        env.insert(QStringLiteral("XDG_CONFIG_DIRS"), etc);
        env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("X-Test"));
        env.insert(QStringLiteral("HOME"), machine.path());
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("tst_SharedHelpers"), QStringLiteral("helpOpensInPreferredViewer"),
                   QStringLiteral("helpFailures")});
        QVERIFY(run.waitForFinished(120000));
        const QByteArray output = run.readAll();
        // The exit code means nothing after a crash, so the way the child ended is checked first.
        // Its merged output is shown if either check fails.
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, output.constData());
        // Skipped tests also end with 0, and then nothing would have been tried against the
        // machine's viewer.
        QVERIFY2(!output.contains("SKIP"), output.constData());
        QVERIFY(!QFile::exists(marker));
    }
};

VEMMIT_TEST(tst_SharedHelpers)
#include "tst_SharedHelpers.moc"
