/*
 * Drives a canvas widget, a key-to-text conversion and a timer with Qt's test library and checks
 * what comes out of them. A subclass of the canvas adds a line to a log from its mouse, key and
 * focus handlers, so a test can send synthetic input and compare the whole log, which fixes both
 * the events and their order. Tests that depend on exposure or focus show a host widget and wait
 * for the window system first. The canvases are children of a host on the stack, which deletes
 * them when the test function ends.
 */
#include "TestSupport.h"

#include "platform/Canvas.h"
#include "platform/Graphics.h"
#include "platform/Keys.h"
#include "platform/Timer.h"

#include <QKeyEvent>
#include <QtTest>

namespace {

// Records what the canvas hands to its handlers.
class Probe : public Canvas {
public:
    using Canvas::Canvas;
    // The answer Event_MouseDown gives: with true the drag and up events follow the press, with
    // false the canvas gets neither.
    bool follow = true;
    bool handleKeys = true;
    int opens = 0;
    QStringList log;

protected:
    // Counted apart from the log, so the opening that comes with a show does not disturb the logs
    // compared elsewhere.
    void Event_Open() override { ++opens; }
    bool Event_MouseDown(int x, int y) override
    {
        log << QStringLiteral("down %1,%2").arg(x).arg(y);
        return follow;
    }
    void Event_MouseDrag(int x, int y) override { log << QStringLiteral("drag %1,%2").arg(x).arg(y); }
    void Event_MouseUp(int x, int y) override { log << QStringLiteral("up %1,%2").arg(x).arg(y); }
    void Event_MouseMove(int x, int y) override { log << QStringLiteral("move %1,%2").arg(x).arg(y); }
    bool Event_KeyDown(const QString &key) override
    {
        log << QStringLiteral("key %1").arg(Asc(key));
        return handleKeys;
    }
    void Event_GotFocus() override { log << QStringLiteral("got"); }
    void Event_LostFocus() override { log << QStringLiteral("lost"); }

    // Gives the UTF-16 code, so that control characters stay readable in the log; -1 marks an
    // empty text, as no character has that code.
    static int Asc(const QString &s) { return s.isEmpty() ? -1 : s.at(0).unicode(); }
};

class CountingTimer : public Timer {
public:
    int fired = 0;

protected:
    void Event_Action() override { ++fired; }
};

} // namespace

class tst_Canvas : public QObject {
    Q_OBJECT
private slots:
    void followsTheDragWhenMouseDownSaysSo();
    void withoutFollowOnlyMoves();
    void openRunsOnceAtFirstShowAtTheLatest();
    void keyTexts_data();
    void keyTexts();
    void unhandledKeyGoesToTheWindow();
    void focusFollowsAcceptFocus();
    void timerModes();
};

void tst_Canvas::followsTheDragWhenMouseDownSaysSo()
{
    QWidget host;
    host.resize(200, 100);
    auto *c = new Probe(&host);
    // Local x runs from 0 to 44 and y from 0 to 19, so the point (60, -4) used below lies past the
    // right and the top edge.
    c->setGeometry(10, 10, 45, 20);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host, 30000));

    QTest::mousePress(c, Qt::LeftButton, {}, QPoint(5, 6));
    QTest::mouseMove(c, QPoint(60, -4)); // outside: still the canvas's coordinates
    QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(60, -4));
    QCOMPARE(c->log, (QStringList{"down 5,6", "drag 60,-4", "up 60,-4"}));
}

void tst_Canvas::withoutFollowOnlyMoves()
{
    QWidget host;
    host.resize(200, 100);
    auto *c = new Probe(&host);
    c->setGeometry(10, 10, 45, 20);
    // The handler reads this as the press arrives, so it has to be set before the press.
    c->follow = false;
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host, 30000));

    QTest::mousePress(c, Qt::LeftButton, {}, QPoint(5, 6));
    QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(7, 6));
    QTest::mouseMove(c, QPoint(8, 9));
    // The release leaves no "up" line because the press was not followed; the later move, with no
    // button held, still arrives.
    QCOMPARE(c->log, (QStringList{"down 5,6", "move 8,9"}));
}

void tst_Canvas::openRunsOnceAtFirstShowAtTheLatest()
{
    QWidget host;
    auto *opened = new Probe(&host);
    opened->OpenControl();
    opened->OpenControl();
    auto *late = new Probe(&host);
    QCOMPARE(late->opens, 0);
    host.show();
    // Compared straight after show() with no event loop in between, so the opening has to happen
    // inside show() itself. The two earlier calls count as one, and the show adds no second.
    QCOMPARE(opened->opens, 1);
    QCOMPARE(late->opens, 1);
    QVERIFY(late->IsOpened());
}

void tst_Canvas::keyTexts_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("left") << int(Qt::Key_Left) << 0 << QString() << QString(QChar(28));
    QTest::newRow("right") << int(Qt::Key_Right) << 0 << QString() << QString(QChar(29));
    QTest::newRow("up") << int(Qt::Key_Up) << 0 << QString() << QString(QChar(30));
    QTest::newRow("down") << int(Qt::Key_Down) << 0 << QString() << QString(QChar(31));
    QTest::newRow("return") << int(Qt::Key_Return) << 0 << QStringLiteral("\r") << QString(QChar(13));
    // Return and keypad Enter carry the same text, "\r", yet must give 13 and 3, so the key code
    // has to be looked at and not the text alone.
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << QStringLiteral("\r")
                                  << QString(QChar(3));
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << 0 << QStringLiteral("\b") << QString(QChar(8));
    QTest::newRow("forward delete") << int(Qt::Key_Delete) << 0 << QString() << QString(QChar(127));
    QTest::newRow("escape") << int(Qt::Key_Escape) << 0 << QStringLiteral("\x1b") << QString(QChar(27));
    QTest::newRow("letter") << int(Qt::Key_A) << 0 << QStringLiteral("a") << QStringLiteral("a");
    // With Ctrl held the event's text is the control character 1; the expected letter has to be
    // recovered from the key.
    QTest::newRow("ctrl+a gives the letter")
        << int(Qt::Key_A) << int(Qt::ControlModifier) << QStringLiteral("\x01") << QStringLiteral("a");
    // Here the key code says nothing, so the result can come only from the event's text.
    QTest::newRow("non-latin") << int(Qt::Key_unknown) << 0 << QStringLiteral("\u00e9") << QStringLiteral("\u00e9");
    QTest::newRow("shift alone") << int(Qt::Key_Shift) << int(Qt::ShiftModifier) << QString() << QString();
}

void tst_Canvas::keyTexts()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
    QCOMPARE(Keys::KeyText(&event), expected);
}

void tst_Canvas::unhandledKeyGoesToTheWindow()
{
    // The host sees only the keys that the canvas leaves unhandled.
    class Host : public QWidget {
    public:
        QStringList seen;

    protected:
        // The base class is not called and the event stays accepted, so the key ends here.
        void keyPressEvent(QKeyEvent *e) override { seen << e->text(); }
    } host;
    host.resize(100, 50);
    auto *c = new Probe(&host);
    c->setAcceptFocus(true);
    host.show();
    QVERIFY(QTest::qWaitForWindowActive(&host, 30000));
    c->SetFocus();
    QTest::keyClick(c, Qt::Key_X);
    // X was handled by the canvas and so does not reach the host; from here on keys are refused,
    // and Qt passes a refused key to the parent.
    c->handleKeys = false;
    QTest::keyClick(c, Qt::Key_Y);
    QCOMPARE(host.seen, QStringList{QStringLiteral("y")});
}

void tst_Canvas::focusFollowsAcceptFocus()
{
    QWidget host;
    host.resize(100, 50);
    auto *c = new Probe(&host);
    host.show();
    QVERIFY(QTest::qWaitForWindowActive(&host, 30000));
    c->SetFocus();
    // Without accept-focus the request has no effect, and the final log confirms it: "got" appears
    // once, from the second request.
    QVERIFY(!c->hasFocus());
    c->setAcceptFocus(true);
    c->SetFocus();
    QVERIFY(c->hasFocus());
    c->ClearFocus();
    QVERIFY(!c->hasFocus());
    QCOMPARE(c->log, (QStringList{"got", "lost"}));
}

void tst_Canvas::timerModes()
{
    CountingTimer t;
    t.setPeriod(5);
    t.setMode(Timer::ModeSingle);
    QTRY_COMPARE(t.fired, 1);
    // A single shot switches the mode back to off by itself; running events further shows that no
    // second firing follows.
    QCOMPARE(t.Mode(), Timer::ModeOff);
    QVERIFY(TestSupport::runEventsPast(30));
    QCOMPARE(t.fired, 1);

    t.setMode(Timer::ModeMultiple);
    // The count still holds 1 from the single shot, so reaching 4 takes three more firings.
    QTRY_VERIFY(t.fired >= 4);
    t.setMode(Timer::ModeOff);
    // Read after the stop, since the repeating timer may have gone past 4 by then.
    const int stoppedAt = t.fired;
    QVERIFY(TestSupport::runEventsPast(30));
    QCOMPARE(t.fired, stoppedAt);
}

VEMMIT_TEST(tst_Canvas)
#include "tst_Canvas.moc"
