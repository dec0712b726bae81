/*
 * Checks the text that KeyText gives for a key press. Each row describes one event by key code,
 * modifiers and the text it carries, and keyTexts() builds that event directly, so neither a
 * window nor a keyboard layout is involved.
 */
#include "TestSupport.h"

#include "platform/KeyText.h"

#include <QKeyEvent>
#include <QtTest>

class tst_KeyText : public QObject {
    Q_OBJECT
private slots:
    void keyTexts_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("letter") << int(Qt::Key_A) << int(Qt::NoModifier) << "a"
                                << "a";
        // Without modifiers the event's own text is passed on, control characters included, as
        // here and for Return.
        QTest::newRow("escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << "\x1b"
                                << "\x1b";
        QTest::newRow("return") << int(Qt::Key_Return) << int(Qt::NoModifier) << "\r"
                                << "\r";
        // The arrow key carries no text, so the result has to come from the key code: the
        // character with code 28.
        QTest::newRow("left") << int(Qt::Key_Left) << int(Qt::NoModifier) << "" << QString(QChar(28));
        // With the command key the key itself counts, never the control code it types:
        // Ctrl+[ is not Escape and Ctrl+M is not Return.
        QTest::newRow("ctrl+[") << int(Qt::Key_BracketLeft) << int(Qt::ControlModifier) << "\x1b"
                                << "[";
        // The result is the lower-case "m", although the name of the key code has a capital.
        QTest::newRow("ctrl+m") << int(Qt::Key_M) << int(Qt::ControlModifier) << "\r"
                                << "m";
        QTest::newRow("ctrl+w") << int(Qt::Key_W) << int(Qt::ControlModifier) << "\x17"
                                << "w";
    }
    void keyTexts()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
        QTEST(KeyText(&event), "expected");
    }
};

VEMMIT_TEST(tst_KeyText)
#include "tst_KeyText.moc"
