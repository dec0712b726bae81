#include "TestSupport.h"

#include "platform/DesktopLaunch.h"

#include <QTest>

class tst_DesktopLaunch : public QObject {
    Q_OBJECT
private slots:
    void execArguments_data()
    {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QStringList>("expected");
        const QString f = QStringLiteral("/tmp/a b/help.pdf");
        QTest::newRow("file code") << "viewer --page 1 %f" << QStringList{"viewer", "--page", "1", f};
        QTest::newRow("url code") << "viewer %U" << QStringList{"viewer", "file:///tmp/a%20b/help.pdf"};
        QTest::newRow("no code appends the file") << "viewer" << QStringList{"viewer", f};
        QTest::newRow("quoted program") << "\"/opt/my viewer/bin\" %F" << QStringList{"/opt/my viewer/bin", f};
        QTest::newRow("escapes in quotes")
            << "sh -c \"echo \\\"\\$1\\\"\" %f" << QStringList{"sh", "-c", "echo \"$1\"", f};
        QTest::newRow("dropped and literal codes")
            << "viewer %i --name=%c 100%% %f" << QStringList{"viewer", "--name=Viewer", "100%", f};
        QTest::newRow("unterminated quote") << "\"viewer %f" << QStringList{};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void execArguments()
    {
        QFETCH(QString, exec);
        QFETCH(QStringList, expected);
        QCOMPARE(DesktopLaunch::ExecArguments(exec, QStringLiteral("/tmp/a b/help.pdf"), QStringLiteral("Viewer"),
                                              QStringLiteral("/x/viewer.desktop")),
                 expected);
    }
};

VEMMIT_TEST(tst_DesktopLaunch)
#include "tst_DesktopLaunch.moc"
