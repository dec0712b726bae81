#include "TestSupport.h"

#include "SearchFieldHost.h"
#include "controls/QxSearchField.h"
#include "platform/Text.h"
#include "platform/Ticks.h"

#include <QtTest>

namespace {

constexpr int textY = 15;
constexpr QPoint cancelPoint(157, 15);

} // namespace

class tst_QxSearchFieldMouse : public QObject {
    Q_OBJECT
private slots:
    void firstPressOnlyFocuses();
    void pressPlacesCaret_data();
    void pressPlacesCaret();
    void dragSelects();
    void cancelButtonPressDragRelease();
    void cancelButtonReleaseAfterTextPress();
    void cancelButtonWithoutFocus();
    void doubleClickSelectsWord_data();
    void doubleClickSelectsWord();
    void doubleClickNeedsNearAndQuickReleases();
    void hover();
    void disabledFieldIgnoresMoves();

private:
    // x of a press that puts the caret before character k of the visible text.
    static int xOfChar(const QxSearchField *f, int k, int offset = 1)
    {
        return f->pTextRect_X + k * f->pTextRect_TextWidth + offset;
    }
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
    const int x = xOfChar(f, 5);
    QTest::mouseClick(f, Qt::LeftButton, {}, QPoint(x, textY));
    QVERIFY(f->HasFocus);
    QCOMPARE(f->SelStart(), 2);
    QCOMPARE(seen, (QStringList{QStringLiteral("down %1,15").arg(x), QStringLiteral("up %1,15").arg(x)}));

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
    f->pSelStart = 7;
    f->pSelLen = 2;
    int px = f->pTextRect_X + x;
    if (x == -1)
        px = f->pTextRect_X + f->pTextRect_Width - 1;
    else if (x == -2)
        px = xOfChar(f, 2, f->pTextRect_TextWidth - 1);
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
    const int w = f->pTextRect_TextWidth;
    f->pText = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    f->BasePos = 20;

    // Rightwards: only characters passed completely, and no further than the end.
    const int x0 = xOfChar(f, 2); // caret at 22
    QTest::mousePress(f, Qt::LeftButton, {}, QPoint(x0, textY));
    QCOMPARE(f->SelStart(), 22);
    QTest::mouseMove(f, QPoint(x0 + w - 1, textY));
    QCOMPARE(f->SelLen(), 0);
    QTest::mouseMove(f, QPoint(x0 + w, textY));
    QCOMPARE(f->SelLen(), 1);
    QTest::mouseMove(f, QPoint(xOfChar(f, 15), textY));
    QCOMPARE(f->SelStart(), 22);
    QCOMPARE(f->SelLen(), 4);
    // Leftwards: every character entered counts, and it starts at 0 at the earliest.
    QTest::mouseMove(f, QPoint(x0 - 1, textY));
    QCOMPARE(f->SelStart(), 21);
    QCOMPARE(f->SelLen(), 1);
    QTest::mouseRelease(f, Qt::LeftButton, {}, QPoint(x0 - 1, textY));

    forgetLastClick(f);
    f->BasePos = 0;
    const int near = xOfChar(f, 1);
    QTest::mousePress(f, Qt::LeftButton, {}, QPoint(near, textY));
    QCOMPARE(f->SelStart(), 1);
    QTest::mouseMove(f, QPoint(f->pTextRect_X + 1, textY));
    QCOMPARE(f->SelStart(), 0);
    QCOMPARE(f->SelLen(), 1);
    QTest::mouseRelease(f, Qt::LeftButton, {}, QPoint(f->pTextRect_X + 1, textY));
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
    QTest::mousePress(f, Qt::LeftButton, {}, QPoint(157, 25));
    QTest::mouseMove(f, cancelPoint);
    QVERIFY(f->CancelButtonPressed);
    QString textWhenAborted;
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
    QTest::newRow("inside the first word") << "hello world" << 3 << 0 << 5;
    QTest::newRow("just before the space") << "hello world" << 5 << 0 << 5;
    QTest::newRow("just after the space") << "hello world" << 6 << 6 << 5;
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
    QCOMPARE(host.take(), len ? QStringList{"SelChanged"} : QStringList());
}

void tst_QxSearchFieldMouse::doubleClickNeedsNearAndQuickReleases()
{
    SearchFieldHost host;
    QVERIFY(host.focus());
    QxSearchField *f = host.field;
    f->pText = QStringLiteral("abcdefghijklmnop qrs");
    const int x = xOfChar(f, 3);
    struct Case {
        int dx, dy;
        bool late;
        bool selects;
    };
    for (const Case &c : {Case{5, 0, false, true}, Case{0, 5, false, true}, Case{6, 0, false, false},
                          Case{0, -6, false, false}, Case{0, 0, true, false}}) {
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
    QTest::mouseMove(f, QPoint(158, 15));
    QVERIFY(f->OverCancelButton);
    QCOMPARE(f->Searches, QStringList{"dentist"}); // passing over the button records the search
    QTest::mouseMove(f, QPoint(60, 15));
    QVERIFY(!f->OverCancelButton);

    // Leaving the field ends the hover.
    QTest::mouseMove(f, cancelPoint);
    QVERIFY(f->OverCancelButton);
    QEvent leave(QEvent::Leave);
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
    f->NewSearch(f->pText);
    QVERIFY(f->CancelVisible);
    QVERIFY(!f->OverCancelButton);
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
    f->Event_MouseMove(cancelPoint.x(), cancelPoint.y());
    QVERIFY(!f->OverCancelButton);
    QCOMPARE(moves, 0);
    QVERIFY(f->Searches.isEmpty());
}

VEMMIT_TEST(tst_QxSearchFieldMouse)
#include "tst_QxSearchFieldMouse.moc"
