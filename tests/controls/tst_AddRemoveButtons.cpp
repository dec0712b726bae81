/*
 * Presses, drags over, disables and deletes a pair of add and remove buttons, and checks both the
 * half that looks pressed and the events that come out. Most tests build a Host, which opens the
 * pair and logs its events, and then send a press, a move and a release in that order. Press and
 * moves set the look, kept in mButton, while the place of the release and the enabled flags settle
 * the event, so the tests check the two separately. Each method ending in _data fills the table
 * for the test it is named after.
 */
#include "TestSupport.h"

#include "app/Pictures.h"
#include "controls/AddRemoveButtons.h"

#include <QAccessible>
#include <QPointer>
#include <QtTest>

namespace {

// A host window holding one pair of the main window's size, opened and shown, that logs the
// pair's events.
struct Host {
    // The window is the Qt parent of the pair and deletes it, so the raw pointer below needs no
    // cleanup.
    QWidget window;
    AddRemoveButtons *pair = nullptr;
    QStringList events;

    // The default size sets the limits used in the tables: with 45 by 20 the last column inside is
    // x 44 and the last row is y 19.
    explicit Host(int width = 45, int height = 20)
    {
        window.resize(120, 60);
        pair = new AddRemoveButtons(&window);
        pair->setGeometry(10, 10, width, height);
        // The handlers capture this, so a Host must stay where it was built; a copy would still
        // log into the first one.
        pair->Add = [this] { events << QStringLiteral("Add"); };
        pair->Remove = [this] { events << QStringLiteral("Remove"); };
        // Opening switches both halves on, whatever the flags were before. A test that wants a
        // disabled half must therefore clear its flag after the Host is built.
        pair->OpenControl();
        window.show();
    }
};

} // namespace

class tst_AddRemoveButtons : public QObject {
    Q_OBJECT
private slots:
    void pressLooksOnX_data();
    void pressLooksOnX();
    void releaseDecidesTheEvent_data();
    void releaseDecidesTheEvent();
    void pressedLookFollowsTheDrag();
    void disabledHalves();
    void disabledWhilePressedKeepsItsLookButRaisesNothing();
    void pressOnTopRowThenDragOnIt();
    void openOrder();
    void settingAFlagAlwaysRedraws();
    void handlerMayCloseTheHost();
    void drawsPressedPicture();
    void assistiveToolsSayAndPressTheHalves_data();
    void assistiveToolsSayAndPressTheHalves();

private:
    // The value is 0 when no half looks pressed, 1 for the add half and 2 for the remove half.
    static int button(AddRemoveButtons *p) { return p->mButton; }
};

void tst_AddRemoveButtons::pressLooksOnX_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("pressed");
    // The rows stand on both sides of each limit: column 0 belongs to no half, 1 to 22 are add, 23
    // to 44 are remove.
    QTest::newRow("x 0, neither half") << 0 << 0;
    QTest::newRow("x 1, add") << 1 << 1;
    QTest::newRow("x 22, add") << 22 << 1;
    QTest::newRow("x 23, remove") << 23 << 2;
    QTest::newRow("x 44, remove") << 44 << 2;
}

void tst_AddRemoveButtons::pressLooksOnX()
{
    QFETCH(int, x);
    QFETCH(int, pressed);
    Host host;
    QTest::mousePress(host.pair, Qt::LeftButton, {}, QPoint(x, 10));
    QCOMPARE(button(host.pair), pressed);
    QTest::mouseRelease(host.pair, Qt::LeftButton, {}, QPoint(x, 10));
    // The release clears the look in every row, also in the one where the press hit neither half.
    QCOMPARE(button(host.pair), 0);
}

void tst_AddRemoveButtons::releaseDecidesTheEvent_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<QStringList>("events");
    QTest::newRow("add") << QPoint(10, 10) << QPoint(10, 10) << QStringList{"Add"};
    // The release at x 44 is still on the last column, while x 45 in the next row equals the width
    // and is already outside.
    QTest::newRow("remove at x 44") << QPoint(30, 10) << QPoint(44, 10) << QStringList{"Remove"};
    QTest::newRow("x 45, out of the control") << QPoint(30, 10) << QPoint(45, 10) << QStringList{};
    QTest::newRow("x 0") << QPoint(10, 10) << QPoint(0, 10) << QStringList{};
    QTest::newRow("top row") << QPoint(10, 10) << QPoint(10, 0) << QStringList{};
    // The band that counts runs from y 1 to y 19: row 0 raises nothing although it lies inside the
    // control, and y 20 equals the height.
    QTest::newRow("bottom row y 19") << QPoint(10, 10) << QPoint(10, 19) << QStringList{"Add"};
    QTest::newRow("y = Height") << QPoint(10, 10) << QPoint(10, 20) << QStringList{};
    QTest::newRow("below") << QPoint(10, 10) << QPoint(10, 35) << QStringList{};
    // The half under the release wins. The press neither ties the event to its own half nor, in
    // the next row, has to hit a half at all.
    QTest::newRow("press add, release remove") << QPoint(10, 10) << QPoint(30, 10) << QStringList{"Remove"};
    QTest::newRow("press outside, release add") << QPoint(0, 10) << QPoint(5, 5) << QStringList{"Add"};
}

void tst_AddRemoveButtons::releaseDecidesTheEvent()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, release);
    QFETCH(QStringList, events);
    Host host;
    QTest::mousePress(host.pair, Qt::LeftButton, {}, press);
    // The move comes before the release, as in a real drag, so the pair has already followed the
    // mouse to the place where the button goes up.
    QTest::mouseMove(host.pair, release);
    QTest::mouseRelease(host.pair, Qt::LeftButton, {}, release);
    // Comparing the whole log catches a missing event, a wrong one and one raised twice.
    QCOMPARE(host.events, events);
    QCOMPARE(button(host.pair), 0);
}

void tst_AddRemoveButtons::pressedLookFollowsTheDrag()
{
    Host host;
    QTest::mousePress(host.pair, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(button(host.pair), 1);
    // The look changes halves in the middle of a drag, from 1 to 2, without a new press.
    QTest::mouseMove(host.pair, QPoint(30, 10));
    QCOMPARE(button(host.pair), 2);
    QTest::mouseMove(host.pair, QPoint(30, 25)); // below the band
    QCOMPARE(button(host.pair), 0);
    QTest::mouseMove(host.pair, QPoint(-3, 10)); // left of both zones
    QCOMPARE(button(host.pair), 0);
    // Coming back into the band after leaving it on two sides restores the look, so leaving does
    // not end the drag.
    QTest::mouseMove(host.pair, QPoint(12, 3));
    QCOMPARE(button(host.pair), 1);
    // The press began on the add half; the release over it still raises Add, and only once.
    QTest::mouseRelease(host.pair, Qt::LeftButton, {}, QPoint(12, 3));
    QCOMPARE(host.events, QStringList{"Add"});
}

void tst_AddRemoveButtons::disabledHalves()
{
    Host host;
    host.pair->setAddEnabled(false);
    QVERIFY(!host.pair->AddEnabled());
    QVERIFY(host.pair->RemoveEnabled());

    // A press on the disabled half draws nothing pressed, yet the drag is followed.
    QTest::mousePress(host.pair, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(button(host.pair), 0);
    QTest::mouseMove(host.pair, QPoint(30, 10));
    QCOMPARE(button(host.pair), 2);
    // Remove is raised although the press fell on the disabled add half, since only the half under
    // the release has to be enabled.
    QTest::mouseRelease(host.pair, Qt::LeftButton, {}, QPoint(30, 10));
    QCOMPARE(host.events, QStringList{"Remove"});

    // A release over the disabled half raises nothing.
    host.events.clear();
    QTest::mousePress(host.pair, Qt::LeftButton, {}, QPoint(30, 10));
    QTest::mouseMove(host.pair, QPoint(10, 10));
    QCOMPARE(button(host.pair), 0);
    QTest::mouseRelease(host.pair, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(host.events.isEmpty());
}

void tst_AddRemoveButtons::disabledWhilePressedKeepsItsLookButRaisesNothing()
{
    Host host;
    QTest::mousePress(host.pair, Qt::LeftButton, {}, QPoint(10, 10));
    // The flag is cleared between press and release. The look stays at 1 until the release, which
    // looks at the flag again and so raises nothing.
    host.pair->setAddEnabled(false);
    QCOMPARE(button(host.pair), 1);
    QTest::mouseRelease(host.pair, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(host.events.isEmpty());
    QCOMPARE(button(host.pair), 0);
}

void tst_AddRemoveButtons::pressOnTopRowThenDragOnIt()
{
    Host host;
    QTest::mousePress(host.pair, Qt::LeftButton, {}, QPoint(10, 0));
    QCOMPARE(button(host.pair), 1); // the press tests x alone
    // A move tests y as well as x. On row 0 it therefore drops the look that the press on the same
    // row had just set.
    QTest::mouseMove(host.pair, QPoint(11, 0));
    QCOMPARE(button(host.pair), 0);
    QTest::mouseRelease(host.pair, Qt::LeftButton, {}, QPoint(11, 0));
    QVERIFY(host.events.isEmpty());
}

void tst_AddRemoveButtons::openOrder()
{
    // Built without Host, because Host has already opened its pair and this test must watch the
    // opening itself.
    QWidget window;
    auto *pair = new AddRemoveButtons(&window);
    QVERIFY(!pair->AddEnabled());
    // Both start as true, so the checks below fail if the Open handler never runs.
    bool seenAdd = true, seenRemove = true;
    pair->Open = [&] {
        seenAdd = pair->AddEnabled();
        seenRemove = pair->RemoveEnabled();
        // Switching the add half off here has no lasting effect: the flags are set after Open
        // returns, so both are true once OpenControl is done.
        pair->setAddEnabled(false);
    };
    pair->OpenControl();
    QVERIFY(!seenAdd);
    QVERIFY(!seenRemove);
    QVERIFY(pair->AddEnabled());
    QVERIFY(pair->RemoveEnabled());
}

void tst_AddRemoveButtons::settingAFlagAlwaysRedraws()
{
    Host host;
    // A window that is not exposed gets no paint events, so the test waits for it before counting.
    QVERIFY(QTest::qWaitForWindowExposed(&host.window, 30000));
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                ++paints;
            // Returning false lets the event go on to the pair, which still paints itself.
            return false;
        }
    } counter;
    // Paints left over from showing the window are handled before the filter is installed;
    // otherwise they would be counted as the redraw under test.
    QCoreApplication::processEvents();
    host.pair->installEventFilter(&counter);
    host.pair->setAddEnabled(true); // the value it already has
    QTRY_VERIFY(counter.paints > 0);
}

void tst_AddRemoveButtons::handlerMayCloseTheHost()
{
    // On the heap, because the Add handler deletes it.
    auto *window = new QWidget;
    window->resize(100, 50);
    QPointer<AddRemoveButtons> pair = new AddRemoveButtons(window);
    pair->setGeometry(0, 0, 45, 20);
    pair->OpenControl();
    int adds = 0;
    // The handler destroys the pair while the pair is still handling the release. After raising
    // the event the control must not touch its own members. The count goes up first, as the
    // handler itself belongs to the pair being deleted.
    pair->Add = [&] {
        ++adds;
        delete window;
    };
    window->show();
    QTest::mousePress(pair, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(pair, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(adds, 1);
    // The QPointer turns null when the window takes its child down with it.
    QVERIFY(pair.isNull());
}

void tst_AddRemoveButtons::drawsPressedPicture()
{
    Picture *normal = PicAdd();
    Picture *pressed = PicAddPressed();
    Picture *removeNormal = PicRemove();
    if (!normal || !pressed || !removeNormal)
        QSKIP("the pictures have not been generated");

    // A pixel where the add half's normal and pressed pictures differ, both opaque.
    QPoint probe(-1, -1);
    const QImage n = normal->drawable().convertToFormat(QImage::Format_ARGB32);
    const QImage p = pressed->drawable().convertToFormat(QImage::Format_ARGB32);
    // The search ends at the first match, since both loop conditions require probe.x() to be
    // negative still. Opaque pixels are needed because a translucent one would mix with the
    // background and match neither picture.
    for (int y = 0; y < std::min(n.height(), p.height()) && probe.x() < 0; ++y)
        for (int x = 0; x < std::min(n.width(), p.width()) && probe.x() < 0; ++x)
            if (qAlpha(n.pixel(x, y)) == 255 && qAlpha(p.pixel(x, y)) == 255 && n.pixel(x, y) != p.pixel(x, y))
                probe = QPoint(x, y);
    QVERIFY(probe.x() >= 0);

    Host host;
    QVERIFY(QTest::qWaitForWindowExposed(&host.window, 30000));
    // The probe is used without an offset, which takes the add picture to begin at the top left
    // corner of the pair, at one grabbed pixel for each picture pixel.
    QCOMPARE(host.pair->grab().toImage().pixel(probe), n.pixel(probe));
    QTest::mousePress(host.pair, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(host.pair->grab().toImage().pixel(probe), p.pixel(probe));
    QTest::mouseRelease(host.pair, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(host.pair->grab().toImage().pixel(probe), n.pixel(probe));
}

void tst_AddRemoveButtons::assistiveToolsSayAndPressTheHalves_data()
{
    QTest::addColumn<bool>("addEnabled");
    QTest::addColumn<bool>("removeEnabled");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QStringList>("events");
    QTest::newRow("add") << true << true << "Add" << QStringList{"Add", "Remove"} << QStringList{"Add"};
    QTest::newRow("remove") << true << true << "Remove" << QStringList{"Add", "Remove"} << QStringList{"Remove"};
    // The disabled half is missing from the offered names, yet the test asks for it by name all
    // the same and expects no event.
    QTest::newRow("remove disabled") << true << false << "Remove" << QStringList{"Add"} << QStringList{};
    QTest::newRow("add disabled") << false << true << "Add" << QStringList{"Remove"} << QStringList{};
}

// The pair has a name and offers its enabled halves as actions. An action is pressed as a click
// would press it, the event raised while the half looks pressed, but after the tool's call has
// returned: the main window's Add handler opens a modal window.
void tst_AddRemoveButtons::assistiveToolsSayAndPressTheHalves()
{
    QFETCH(bool, addEnabled);
    QFETCH(bool, removeEnabled);
    QFETCH(QString, action);
    QFETCH(QStringList, actions);
    QFETCH(QStringList, events);
    Host host;
    host.pair->setAddEnabled(addEnabled);
    host.pair->setRemoveEnabled(removeEnabled);
    // Stays at -1 unless a handler runs. The handlers set below replace those of Host, so that
    // they can read the look at the moment of the event.
    int pressedDuringEvent = -1;
    host.pair->Add = [&] {
        host.events << QStringLiteral("Add");
        pressedDuringEvent = button(host.pair);
    };
    host.pair->Remove = [&] {
        host.events << QStringLiteral("Remove");
        pressedDuringEvent = button(host.pair);
    };

    // Qt keeps and owns the interface it returns, so it is not deleted here.
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(host.pair);
    QVERIFY(a);
    QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Add or remove"));
    QAccessibleActionInterface *act = a->actionInterface();
    QVERIFY(act);
    QCOMPARE(act->actionNames(), actions);

    act->doAction(action);
    // Nothing may have been raised yet. The event arrives only once the event loop runs, in the
    // next step.
    QVERIFY(host.events.isEmpty());
    QVERIFY(TestSupport::runEventsPast(50));
    QCOMPARE(host.events, events);
    if (!events.isEmpty())
        QCOMPARE(pressedDuringEvent, action == QLatin1String("Add") ? 1 : 2);
    QCOMPARE(button(host.pair), 0);
}

VEMMIT_TEST(tst_AddRemoveButtons)
#include "tst_AddRemoveButtons.moc"
