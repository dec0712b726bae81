#include "TestSupport.h"

#include "app/Globals.h"
#include "app/NotifyWindow.h"
#include "app/SupMisc.h"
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
    std::vector<float> components{0.2f, 0.4f, 0.6f, 1.0f};
    FakeTheme()
    {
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

} // namespace

class tst_SharedHelpers : public QObject {
    Q_OBJECT
private slots:
    // Must run first: the colour cache starts as brush 0, black.
    void themeColorCache()
    {
        FakeTheme theme;
        QCOMPARE(Globals::GetThemeColor(0), QColor(0, 0, 0));
        QCOMPARE(theme.calls, 0);

        QCOMPARE(Globals::GetThemeColor(56), QColor(ToInteger(0.2f * 255.0), ToInteger(0.4f * 255.0), 153));
        Globals::GetThemeColor(56);
        QCOMPARE(theme.calls, 1);
        Globals::GetThemeColor(57);
        Globals::GetThemeColor(56);
        QCOMPARE(theme.calls, 3);
    }

    void themeColorComponents_data()
    {
        QTest::addColumn<QList<float>>("components");
        QTest::addColumn<QColor>("expected");
        const int half = ToInteger(0.5 * 255.0);
        QTest::newRow("grey and alpha") << QList<float>{0.5f, 1.0f} << QColor(half, half, half);
        QTest::newRow("rgba, alpha ignored") << QList<float>{1.0f, 0.0f, 0.5f, 0.25f} << QColor(255, 0, half);
        QTest::newRow("no components") << QList<float>{} << QColor(255, 255, 255);
        QTest::newRow("one component") << QList<float>{0.0f} << QColor(0, 255, 255);
    }
    void themeColorComponents()
    {
        QFETCH(QList<float>, components);
        QFETCH(QColor, expected);
        FakeTheme theme;
        theme.components.assign(components.begin(), components.end());
        static int brush = 100; // a brush not asked for just before, so it is looked up
        QCOMPARE(Globals::GetThemeColor(++brush), expected);
        QCOMPARE(theme.calls, 1);
    }

    void themeColorFromPalette()
    {
        const QColor base = QApplication::palette().color(QPalette::Active, QPalette::Base);
        const QColor alternate = QApplication::palette().color(QPalette::Active, QPalette::AlternateBase);
        QCOMPARE(Globals::GetThemeColor(56).rgb(), base.rgb());
        QCOMPARE(Globals::GetThemeColor(57).rgb(), alternate.rgb());
    }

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
        const QString saved = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationVersion(version);
        QCOMPARE(Globals::GetVersionStr(), expected);
        QCoreApplication::setApplicationVersion(saved);
    }

    void centerWindow()
    {
        QWidget parent;
        parent.setGeometry(100, 50, 400, 301);
        QWidget w;
        w.setGeometry(0, 0, 200, 100);
        SupMisc::CenterWindow(&parent, &w);
        // 400/2 - 200/2 = 100; 301/2 - 100/2 = 100.5, made an Integer by the one rule
        QCOMPARE(w.geometry().topLeft(), QPoint(200, 50 + ToInteger(100.5)));
        QCOMPARE(w.size(), QSize(200, 100));

        w.setGeometry(7, 9, 200, 100);
        SupMisc::CenterWindow(nullptr, &w);
        SupMisc::CenterWindow(&parent, nullptr);
        QCOMPARE(w.geometry(), QRect(7, 9, 200, 100));
    }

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
            QVERIFY(output.contains("PASS   : tst_SharedHelpers::helpMissing()"));
            return;
        }
        QCOMPARE(nextNotifyMessage([] { Globals::DoHelp(); }),
                 QStringLiteral("User manual was not found, it is missing."));
    }

    // The desktop's PDF viewer gets the manual as its one argument, with no shell between.
    void helpOpensInPreferredViewer()
    {
        const QString help = Folders::Resource(QStringLiteral("help.pdf"));
        if (!QFile::exists(help))
            QSKIP("help.pdf is not built");
        const QString home = TestSupport::isolatedHome();
        const QString out = home + QStringLiteral("/viewer-args.txt");
        const QString script = home + QStringLiteral("/fake viewer.sh");
        QFile s(script);
        QVERIFY(s.open(QIODevice::WriteOnly));
        s.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '%1'\n").arg(out).toUtf8());
        s.close();
        s.setPermissions(s.permissions() | QFile::ExeOwner);
        QDir().mkpath(home + QStringLiteral("/data/applications"));
        QFile entry(home + QStringLiteral("/data/applications/fakepdf.desktop"));
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write(
            QStringLiteral("[Desktop Entry]\nType=Application\nName=Fake\nExec=\"%1\" %f\nMimeType=application/pdf;\n")
                .arg(script)
                .toUtf8());
        entry.close();
        QDir().mkpath(home + QStringLiteral("/config"));
        QFile apps(home + QStringLiteral("/config/mimeapps.list"));
        QVERIFY(apps.open(QIODevice::WriteOnly));
        apps.write("[Default Applications]\napplication/pdf=fakepdf.desktop\n");
        apps.close();

        bool sheetShown = false;
        TestSupport::answerNextModal(
            [&](QWidget *modal) {
                sheetShown = true;
                modal->hide();
            },
            300);
        Globals::DoHelp();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), 5000);
        QTest::qWait(100);
        QFile result(out);
        QVERIFY(result.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(result.readAll()), QStringLiteral("1\n") + help + QLatin1Char('\n'));
        QVERIFY(!sheetShown);
    }
};

VEMMIT_TEST(tst_SharedHelpers)
#include "tst_SharedHelpers.moc"
