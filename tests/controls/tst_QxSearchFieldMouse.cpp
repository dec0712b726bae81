/*
 * Drives the search field with synthetic mouse presses, moves and releases and checks the caret,
 * selection, cancel button and recorded searches that result. The test functions build their own
 * SearchFieldHost, so no field state passes from one to the next, and they write the field's
 * members directly to set up a case without raising change handlers. Pixel positions inside the
 * text come from the field's own Graphics, so the expected carets do not depend on a particular
 * font. Within one test, clicks do influence each other through the time of the last click, which
 * is why forgetLastClick stands between independent clicks.
 */
#include "TestSupport.h"

#include "SearchFieldHost.h"
#include "controls/QxSearchField.h"
#include "platform/Graphics.h"
#include "platform/Text.h"
#include "platform/Ticks.h"

#include <QtTest>

#include <cmath>

namespace {

// The strings expected in firstPressOnlyFocuses repeat this value as a literal 15, so the two must
// change together.
constexpr int textY = 15;
// A point on the cancel button. Tests also use its neighbours as literals: (158, 15) is still on
// the button, (157, 25) is off it. Moving this point means checking those too.
constexpr QPoint cancelPoint(157, 15);

} // namespace

class tst_QxSearchFieldMouse : public QObject {
    Q_OBJECT
private slots:
    void firstPressOnlyFocuses();
    void pressPlacesCaret_data();
    void pressPlacesCaret();
    void dragSelects();
    void pressAndDragFollowTheLetters_data();
    void pressAndDragFollowTheLetters();
    void cancelButtonPressDragRelease();
    void cancelButtonReleaseAfterTextPress();
    void cancelButtonWithoutFocus();
    void doubleClickSelectsWord_data();
    void doubleClickSelectsWord();
    void doubleClickNeedsNearAndQuickReleases();
    void hover();
    void disabledFieldIgnoresMoves();

private:
    // The width in pixels of the first k visible characters, as the field draws them.
    static double widthOf(QxSearchField *f, int k)
    {
        // Mid counts from 1 while BasePos counts the characters scrolled out at the left, hence
        // the + 1: with BasePos 3 the first visible character is the fourth.
        return f->Graphics()->StringWidth(Mid(f->pText, f->BasePos + 1, k));
    }
    // x of a press that puts the caret before character k of the visible text.
    static int xOfChar(QxSearchField *f, int k, int offset = 1)
    {
        // Rounding up keeps the point from falling back into the letter before. If the first k
        // letters are 13.2 pixels wide, the default offset gives 14 + 1 = 15, past them; an offset
        // of -1 gives 13, still inside the last of them.
        return f->pTextRect_X + ToInteger(std::ceil(widthOf(f, k))) + offset;
    }
    // x of the middle of character k of the visible text, as drawn.
    static int middleOfChar(QxSearchField *f, int k)
    {
        // Averages the widths up to the letter's left and right edges. With 12 pixels before it
        // and 16 including it, the middle is 14, plus the same 1 pixel that xOfChar adds. Here k
        // counts from BasePos, not from the start of the text.
        return f->pTextRect_X + 1 + ToInteger((widthOf(f, k) + widthOf(f, k + 1)) / 2);
    }
    // Backdates the last click by one tick more than the double-click time, so the next click
    // counts as a single one. With Ticks() at 10000 and GetDblTime() at 500 the stamp becomes
    // 9499.
    void forgetLastClick(QxSearchField *f) { f->lastClickTicks = Ticks() - GetDblTime() - 1; }
};

void tst_QxSearchFieldMouse::firstPressOnlyFocuses()
{
    SearchFieldHost host;
    QVERIFY(host.showWithoutFocus());
    QxSearchField *f = host.field;
    f->pText = QStringLiteral("abcdef");
    f->pSelStart = 2;
    QStringList seen;
    f->MouseDown = [&](int x, int y) { seen << QStringLiteral("down %1,%2").arg(x).arg(y); };
    f->MouseUp = [&](int x, int y) { seen << QStringLiteral("up %1,%2").arg(x).arg(y); };
    // Aims at caret 5 while the caret is at 2, so a first press that also placed the caret would
    // show.
    const int x = xOfChar(f, 5);
    QTest::mouseClick(f, Qt::LeftButton, {}, QPoint(x, textY));
    QVERIFY(f->HasFocus);
    QCOMPARE(f->SelStart(), 2);
    QCOMPARE(seen, (QStringList{QStringLiteral("down %1,15").arg(x), QStringLiteral("up %1,15").arg(x)}));

    // Without this the second click, at the same spot, would count as a double click and select
    // the whole word, leaving the caret at 0 instead of 5.
    forgetLastClick(f);
    QTest::mouseClick(f, Qt::LeftButton, {}, QPoint(x, textY));
    QCOMPARE(f->SelStart(), 5);
    QCOMPARE(f->pSelRightmost, 5);
    QCOMPARE(f->downX, x);
}

void tst_QxSearchFieldMouse::pressPlacesCaret_data()
{
    QTest::addColumn<int>("basePos");
    QTest::addColumn<int>("x"); // pixels right of the text rectangle's left edge; -1: far right
    QTest::addColumn<int>("caret");
    QTest::newRow("left edge") << 0 << 1 << 0;
    QTest::newRow("left edge, scrolled by 3") << 3 << 1 << 3;
    // The -2 is a marker like -1: the test replaces it with a point just short of the third
    // character's right edge. A press inside a letter puts the caret before it, hence 2.
    QTest::newRow("within the third character") << 0 << -2 << 2;
    QTest::newRow("right of the end") << 0 << -1 << 12;
}

void tst_QxSearchFieldMouse::pressPlacesCaret()
{
    QFETCH(int, basePos);
    QFETCH(int, x);
    QFETCH(int, caret);
    SearchFieldHost host;
    QVERIFY(host.focus());
    QxSearchField *f = host.field;
    f->pText = QStringLiteral("Birthday sun"); // 12 characters
    f->BasePos = basePos;
    // Starts with a selection away from the expected carets, so the press has to both move the
    // caret and drop the selection.
    f->pSelStart = 7;
    f->pSelLen = 2;
    int px = f->pTextRect_X + x;
    if (x == -1)
        px = f->pTextRect_X + f->pTextRect_Width - 1;
    else if (x == -2)
        px = xOfChar(f, 3, -1);
    host.take();
    QTest::mousePress(f, Qt::LeftButton, {}, QPoint(px, textY));
    QCOMPARE(f->SelStart(), caret);
    QCOMPARE(f->SelLen(), 0);
    QVERIFY(host.log.isEmpty()); // no SelChanged
    QTest::mouseRelease(f, Qt::LeftButton, {}, QPoint(px, textY));
}

void tst_QxSearchFieldMouse::dragSelects()
{
    SearchFieldHost host;
    QVERIFY(host.focus());
    QxSearchField *f = host.field;
    f->pText = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    // The view starts at "u" (20), so the third visible letter is "w" (22).
    f->BasePos = 20;
    const int w = ToInteger(std::ceil(f->Graphics()->StringWidth(QStringLiteral("w")))); // of character 22

    // Rightwards: only characters passed completely, and no further than the end.
    const int x0 = xOfChar(f, 2); // caret at 22
    QTest::mousePress(f, Qt::LeftButton, {}, QPoint(x0, textY));
    QCOMPARE(f->SelStart(), 22);
    QTest::mouseMove(f, QPoint(x0 + w - 1, textY));
    QCOMPARE(f->SelLen(), 0);
    QTest::mouseMove(f, QPoint(x0 + w, textY));
    QCOMPARE(f->SelLen(), 1);
    // Counted from the caret at 22, the text of 26 characters has only 4 left, so the length stops
    // there.
    QTest::mouseMove(f, QPoint(xOfChar(f, 15), textY));
    QCOMPARE(f->SelStart(), 22);
    QCOMPARE(f->SelLen(), 4);
    // Leftwards: every character entered counts, and it starts at 0 at the earliest.
    QTest::mouseMove(f, QPoint(x0 - 1, textY));
    QCOMPARE(f->SelStart(), 21);
    QCOMPARE(f->SelLen(), 1);
    QTest::mouseRelease(f, Qt::LeftButton, {}, QPoint(x0 - 1, textY));

    forgetLastClick(f);
    // Unscrolled, so the leftward drag can reach the first character.
    f->BasePos = 0;
    const int near = xOfChar(f, 1);
    QTest::mousePress(f, Qt::LeftButton, {}, QPoint(near, textY));
    QCOMPARE(f->SelStart(), 1);
    QTest::mouseMove(f, QPoint(f->pTextRect_X + 1, textY));
    QCOMPARE(f->SelStart(), 0);
    QCOMPARE(f->SelLen(), 1);
    QTest::mouseRelease(f, Qt::LeftButton, {}, QPoint(f->pTextRect_X + 1, textY));
}

void tst_QxSearchFieldMouse::pressAndDragFollowTheLetters_data()
{
    // Narrow and wide letters: a press or a drag in the middle of a letter counts the letters as
    // drawn, not as if each were as wide as any other.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("basePos");
    QTest::addColumn<int>("press"); // in the middle of this character
    QTest::addColumn<int>("drag");  // then to the middle of this one; -1: no drag
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("len");
    // Narrow letters are 0 to 5 and 12 to 17, wide ones 6 to 11.
    const QString mixed = QStringLiteral("iiiiiiWWWWWWiiiiii");
    QTest::newRow("on a narrow letter") << mixed << 0 << 4 << -1 << 4 << 0;
    QTest::newRow("on a wide letter") << mixed << 0 << 10 << -1 << 10 << 0;
    QTest::newRow("on a narrow letter, scrolled")
        << QString(20, QLatin1Char('W')) + QString(10, QLatin1Char('i')) << 12 << 23 << -1 << 23 << 0;
    // Letters 2 to 7 are passed completely and count, 6 in all; letter 8 is only half passed and
    // does not.
    QTest::newRow("dragged right over narrow onto wide letters") << mixed << 0 << 2 << 8 << 2 << 6;
    // Going left, letter 9 counts as soon as it is entered, so the selection runs from 9 up to the
    // anchor at 16, 7 letters.
    QTest::newRow("dragged left over narrow onto wide letters") << mixed << 0 << 16 << 9 << 9 << 7;
}

void tst_QxSearchFieldMouse::pressAndDragFollowTheLetters()
{
    QFETCH(QString, text);
    QFETCH(int, basePos);
    QFETCH(int, press);
    QFETCH(int, drag);
    QFETCH(int, start);
    QFETCH(int, len);
    SearchFieldHost host;
    QVERIFY(host.focus());
    QxSearchField *f = host.field;
    f->pText = text;
    f->BasePos = basePos;
    const QPoint down(middleOfChar(f, press - basePos), textY);
    // Rows without a drag still get a move, to the pressed point itself, which must select
    // nothing.
    const QPoint up = drag < 0 ? down : QPoint(middleOfChar(f, drag - basePos), textY);
    QTest::mousePress(f, Qt::LeftButton, {}, down);
    QTest::mouseMove(f, up);
    QCOMPARE(f->SelStart(), start);
    QCOMPARE(f->SelLen(), len);
    QTest::mouseRelease(f, Qt::LeftButton, {}, up);
}

void tst_QxSearchFieldMouse::cancelButtonPressDragRelease()
{
    SearchFieldHost host(false);
    QVERIFY(host.focus());
    QxSearchField *f = host.field;
    f->pText = QStringLiteral("dentist");
    f->CancelVisible = true;
    QTest::mousePress(f, Qt::LeftButton, {}, cancelPoint);
    QVERIFY(f->CancelButtonPressed);
    QTest::mouseMove(f, QPoint(157, 25));
    QVERIFY(!f->CancelButtonPressed);
    QTest::mouseRelease(f, Qt::LeftButton, {}, QPoint(157, 25));
    QCOMPARE(f->Text(), QStringLiteral("dentist"));
    QVERIFY(f->CancelVisible);
    QVERIFY(!host.log.contains(QStringLiteral("SearchAborted")));

    forgetLastClick(f);
    // The press starts off the button: dragging onto it presses it all the same, and the release
    // there cancels.
    QTest::mousePress(f, Qt::LeftButton, {}, QPoint(157, 25));
    QTest::mouseMove(f, cancelPoint);
    QVERIFY(f->CancelButtonPressed);
    QString textWhenAborted;
    // The order differs from Escape, which has emptied the text by the time SearchAborted runs.
    // This handler also replaces the host's logging one, so the call shows in textWhenAborted and
    // not in the log.
    f->SearchAborted = [&] { textWhenAborted = f->Text(); };
    host.take();
    QTest::mouseRelease(f, Qt::LeftButton, {}, cancelPoint);
    QCOMPARE(textWhenAborted, QStringLiteral("dentist")); // the host hears while the text is there
    QCOMPARE(f->Text(), QString());
    QCOMPARE(f->SelStart(), 0);
    QVERIFY(!f->CancelVisible);
    QVERIFY(!f->CancelButtonPressed);
    QVERIFY(!host.log.join(QLatin1Char(',')).contains(QLatin1String("TextChanged")));
    QVERIFY(f->Searches.isEmpty()); // not live: the cancel button records nothing
}

void tst_QxSearchFieldMouse::cancelButtonReleaseAfterTextPress()
{
    SearchFieldHost host;
    QVERIFY(host.focus());
    QxSearchField *f = host.field;
    f->pText = QStringLiteral("dentist");
    f->CancelVisible = true;
    f->BasePos = 2;
    QTest::mousePress(f, Qt::LeftButton, {}, QPoint(xOfChar(f, 1), textY));
    QTest::mouseMove(f, QPoint(xOfChar(f, 3), textY));
    QTest::mouseMove(f, cancelPoint);
    QTest::mouseRelease(f, Qt::LeftButton, {}, cancelPoint);
    // Neither the drag's selection nor the clearing of the text is reported; SearchAborted is the
    // only entry.
    QCOMPARE(host.take(), QStringList{"SearchAborted"});
    QCOMPARE(f->Text(), QString());
    QVERIFY(!f->CancelVisible);
    QCOMPARE(f->Searches, QStringList{"dentist"}); // live: meeting the button recorded it
    QCOMPARE(f->BasePos, 0);
}

void tst_QxSearchFieldMouse::cancelButtonWithoutFocus()
{
    SearchFieldHost host;
    QVERIFY(host.showWithoutFocus());
    QxSearchField *f = host.field;
    f->pText = QStringLiteral("dentist");
    f->CancelVisible = true;
    QTest::mousePress(f, Qt::LeftButton, {}, cancelPoint);
    QVERIFY(f->HasFocus);
    // The press that brings the focus does not press the button, yet the release over it still
    // ends the search.
    QVERIFY(!f->CancelButtonPressed);
    QTest::mouseRelease(f, Qt::LeftButton, {}, cancelPoint);
    QCOMPARE(host.take(), QStringList{"SearchAborted"});
    QVERIFY(!f->CancelVisible);
}

void tst_QxSearchFieldMouse::doubleClickSelectsWord_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("len");
    // The word runs from just after the last space before the caret up to the next space at or
    // after it. Caret 5 in "hello world" gives 0 to 5, caret 6 gives 6 to 11.
    QTest::newRow("inside the first word") << "hello world" << 3 << 0 << 5;
    QTest::newRow("just before the space") << "hello world" << 5 << 0 << 5;
    QTest::newRow("just after the space") << "hello world" << 6 << 6 << 5;
    // The caret has a space on either side, so start and end are both 3 and nothing is selected.
    QTest::newRow("between two spaces") << "ab  cd" << 3 << 3 << 0;
    QTest::newRow("tabs and punctuation belong to the word") << "a\tb,c d" << 1 << 0 << 5;
}

void tst_QxSearchFieldMouse::doubleClickSelectsWord()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(int, start);
    QFETCH(int, len);
    SearchFieldHost host;
    QVERIFY(host.focus());
    QxSearchField *f = host.field;
    f->pText = text;
    const QPoint p(xOfChar(f, caret), textY);
    QTest::mouseClick(f, Qt::LeftButton, {}, p);
    host.take();
    QTest::mouseClick(f, Qt::LeftButton, {}, p);
    QCOMPARE(f->SelStart(), start);
    QCOMPARE(f->SelLen(), len);
    // An empty word changes no selection, so SelChanged is not raised for it.
    QCOMPARE(host.take(), len ? QStringList{"SelChanged"} : QStringList());
}

void tst_QxSearchFieldMouse::doubleClickNeedsNearAndQuickReleases()
{
    SearchFieldHost host;
    QVERIFY(host.focus());
    QxSearchField *f = host.field;
    // The long first word keeps the shifted clicks inside a word, so an empty selection can only
    // mean that no double click was seen.
    f->pText = QStringLiteral("abcdefghijklmnop qrs");
    const int x = xOfChar(f, 3);
    struct Case {
        int dx, dy;
        bool late;
        bool selects;
    };
    // A distance of 5 pixels on either axis still counts as near, 6 does not.
    for (const Case &c : {Case{5, 0, false, true}, Case{0, 5, false, true}, Case{6, 0, false, false},
                          Case{0, -6, false, false}, Case{0, 0, true, false}}) {
        // Otherwise the last click of one case could pair with the first click of the next.
        forgetLastClick(f);
        f->pSelLen = 0;
        QTest::mouseClick(f, Qt::LeftButton, {}, QPoint(x, textY));
        if (c.late)
            forgetLastClick(f);
        QTest::mouseClick(f, Qt::LeftButton, {}, QPoint(x + c.dx, textY + c.dy));
        QCOMPARE(f->SelLen() != 0, c.selects);
    }
}

void tst_QxSearchFieldMouse::hover()
{
    SearchFieldHost host;
    QVERIFY(host.focus());
    QxSearchField *f = host.field;
    int moves = 0;
    f->MouseMove = [&](int, int) { ++moves; };
    f->pText = QStringLiteral("dentist");

    // Hidden button: no hover, nothing recorded.
    QTest::mouseMove(f, cancelPoint);
    QVERIFY(!f->OverCancelButton);
    QVERIFY(f->Searches.isEmpty());

    f->CancelVisible = true;
    // The pointer is already at cancelPoint, so this goes one pixel beside it, still over the
    // button.
    QTest::mouseMove(f, QPoint(158, 15));
    QVERIFY(f->OverCancelButton);
    QCOMPARE(f->Searches, QStringList{"dentist"}); // passing over the button records the search
    QTest::mouseMove(f, QPoint(60, 15));
    QVERIFY(!f->OverCancelButton);

    // Leaving the field ends the hover.
    QTest::mouseMove(f, cancelPoint);
    QVERIFY(f->OverCancelButton);
    QEvent leave(QEvent::Leave);
    // sendEvent delivers the event before it returns, so the flag can be checked at once.
    QCoreApplication::sendEvent(f, &leave);
    QVERIFY(!f->OverCancelButton);

    // The release ends the pressed and the hover look alike: the next search shows the button
    // in its normal look.
    QTest::mouseMove(f, QPoint(60, 15));
    QTest::mouseMove(f, cancelPoint);
    QTest::mouseClick(f, Qt::LeftButton, {}, cancelPoint);
    QVERIFY(!f->CancelButtonPressed);
    QVERIFY(!f->OverCancelButton);
    f->pText = QStringLiteral("tax");
    // The pointer has not left cancelPoint; showing the button beneath it does not by itself start
    // a hover.
    f->NewSearch(f->pText);
    QVERIFY(f->CancelVisible);
    QVERIFY(!f->OverCancelButton);
    // Six mouseMove calls precede this, so the bound tolerates one that does not arrive.
    QVERIFY(moves >= 5);
}

void tst_QxSearchFieldMouse::disabledFieldIgnoresMoves()
{
    SearchFieldHost host;
    QxSearchField *f = host.field;
    f->pText = QStringLiteral("dentist");
    f->CancelVisible = true;
    int moves = 0;
    f->MouseMove = [&](int, int) { ++moves; };
    f->setEnabled(false);
    // Called directly because Qt does not deliver mouse events to a disabled widget; this way the
    // field's own check is what gets tested.
    f->Event_MouseMove(cancelPoint.x(), cancelPoint.y());
    QVERIFY(!f->OverCancelButton);
    QCOMPARE(moves, 0);
    QVERIFY(f->Searches.isEmpty());
}

VEMMIT_TEST(tst_QxSearchFieldMouse)
#include "tst_QxSearchFieldMouse.moc"
