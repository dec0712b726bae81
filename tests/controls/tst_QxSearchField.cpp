/*
 * Checks where the search field places, draws and hit-tests its parts, and how its text,
 * selection, caret and shared pictures behave. Most tests write the state straight into the
 * field's members and then pass Event_Paint a RecordingGraphics, whose logged operations are
 * picked out by kind and compared, so they need no shown window. Only the tests of real focus show
 * one and wait until it is active. The pictures are shared by all fields and outlive a single
 * Host, so a test may find them already built by an earlier one.
 */
#include "TestSupport.h"

#include "RecordingGraphics.h"
#include "app/Pictures.h"
#include "controls/QxSearchField.h"
#include "controls/QxSearchFieldSupportCore.h"
#include "controls/QxSearchFieldSupportTimer.h"
#include "platform/Color.h"
#include "platform/Text.h"

#include <QtTest>

namespace {

// Sprite sheets of the shipped geometry, for runs without the generated pictures.
void ensureSharedPictures()
{
    using namespace QxSearchFieldSupportCore;
    // Each sheet holds three states. The well has three rows of 31 (93 high), the arrow three rows
    // of 14 (42 high) and the cancel button three columns of 13 (39 wide). A picture that is
    // already there is kept.
    if (!SearchWellImage)
        SearchWellImage = std::make_unique<Picture>(30, 93);
    if (!SearchPulldownImage)
        SearchPulldownImage = std::make_unique<Picture>(19, 42);
    if (!StopIcon)
        StopIcon = std::make_unique<Picture>(39, 13);
}

// A window with one field as the main window designs it: 172 by 26, arrow and cancel button.
struct Host {
    QWidget window;
    QxSearchField *field = nullptr;

    explicit Host(bool hasMenu = true, bool hasCancel = true, int width = 172)
    {
        window.resize(260, 60);
        field = new QxSearchField(&window);
        field->setGeometry(10, 10, width, 26);
        field->HasMenu = hasMenu;
        field->HasCancelButton = hasCancel;
        // OpenControl resets this to false but leaves HasMenu alone, so a test that wants live
        // mode must set it again after the Host is built.
        field->LiveSearch = true;
        field->OpenControl();
        // Comes after OpenControl, so that it fills in only what opening the field has left empty.
        ensureSharedPictures();
    }
};

} // namespace

class tst_QxSearchField : public QObject {
    Q_OBJECT
private slots:
    void openSetsItsOwnValues();
    void textRectangle_data();
    void textRectangle();
    void hitTests_data();
    void hitTests();
    void drawnWhereHit_data();
    void drawnWhereHit();
    void liveCancelHitRecordsTheText();
    void spriteRows_data();
    void spriteRows();
    void cancelButtonColumns_data();
    void cancelButtonColumns();
    void textColoursAndPlaceholder_data();
    void textColoursAndPlaceholder();
    void selectionHighlight();
    void caret();
    void textIsClippedToItsRectangle();
    void grayScaleColour();
    void textSetterAndEnabledSetter();
    void caretBlinksWhileFocused();
    void sharedPicturesBuiltOnce();
    void sharedPicturesTakeTheirMasks();

private:
    // The hit tests that answer true at p: "text", "menu", "cancel", joined by commas.
    static QString zonesAt(QxSearchField *f, const QPoint &p)
    {
        // All three tests are asked, without stopping at the first hit, so overlapping zones would
        // show up as a joined answer such as "text,menu". In live mode asking is not free of
        // effects: a hit on the cancel button adds the text to Searches.
        QStringList zones;
        if (f->IsTextClick(p.x(), p.y()))
            zones << QStringLiteral("text");
        if (f->IsMenuClick(p.x(), p.y()))
            zones << QStringLiteral("menu");
        if (f->IsCancelClick(p.x(), p.y()))
            zones << QStringLiteral("cancel");
        return zones.join(QLatin1Char(','));
    }
    static RecordingGraphics *paintInto(QxSearchField *f, std::unique_ptr<RecordingGraphics> &keep)
    {
        // The recorder belongs to keep, and the returned pointer only borrows it. A second call
        // with the same keep destroys the first recorder, so pointers to it must not be used
        // afterwards.
        keep = std::make_unique<RecordingGraphics>(f->Width(), f->Height(), f->font());
        f->Event_Paint(*keep);
        return keep.get();
    }
};

void tst_QxSearchField::openSetsItsOwnValues()
{
    QWidget window;
    auto *f = new QxSearchField(&window);
    f->setGeometry(0, 0, 172, 26);
    // These values are set to the opposite of what opening leaves behind, which shows that
    // OpenControl overwrites the focus ring and live flags but respects HasMenu.
    f->DrawFocusRing = false;
    f->LiveSearch = true;
    f->HasMenu = true;
    bool opened = false;
    f->Open = [&] { opened = true; };
    f->OpenControl();
    // Opening raises the height from 26 to 31, the height of one row of the well picture.
    QCOMPARE(f->Height(), 31);
    QVERIFY(f->DrawFocusRing);
    QVERIFY(!f->LiveSearch);
    QVERIFY(f->HasMenu);
    QVERIFY(f->AcceptFocus());
    QVERIFY(f->acceptDrops());
    QVERIFY(opened);
    QVERIFY(f->EditTimer);
    // Mode 0 is the resting state without focus; the timer goes to mode 2 when the field gets the
    // focus.
    QCOMPARE(f->EditTimer->Mode(), 0);
    QCOMPARE(f->EditTimer->Period(), 800);
}

void tst_QxSearchField::textRectangle_data()
{
    QTest::addColumn<bool>("menu");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QRect>("rect");
    // The right edge is 30 + 120 = 150, which leaves 22 of the 172 pixels for the cancel button.
    // Without the arrow the left edge moves 10 to the left and the width grows by 10, so the right
    // edge stays. Without the cancel button it moves to 30 + 126 = 156.
    QTest::newRow("arrow and cancel button") << true << true << QRect(30, 8, 120, 16);
    QTest::newRow("no arrow") << false << true << QRect(20, 8, 130, 16);
    QTest::newRow("no cancel button") << true << false << QRect(30, 8, 126, 16);
}

void tst_QxSearchField::textRectangle()
{
    QFETCH(bool, menu);
    QFETCH(bool, cancel);
    QFETCH(QRect, rect);
    Host host(menu, cancel);
    QxSearchField *f = host.field;
    // The rectangle is already worked out by opening the field, without a paint.
    QCOMPARE(QRect(f->pTextRect_X, f->pTextRect_Y, f->pTextRect_Width, f->pTextRect_Height), rect);
    // Hidden or shown, the cancel button's room stays reserved.
    f->CancelVisible = true;
    f->UpdateTextRectData();
    QCOMPARE(f->pTextRect_Width, rect.width());
}

void tst_QxSearchField::hitTests_data()
{
    QTest::addColumn<bool>("menu");
    QTest::addColumn<bool>("active");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QString>("zone"); // text, menu, cancel or "" for none
    // The edges of the text rectangle do not count as text: for x from 30 to 150 and y from 8 to
    // 24 the hits are 31 to 149 and 9 to 23.
    QTest::newRow("text left edge") << true << true << 31 << 9 << "text";
    QTest::newRow("text right edge") << true << true << 149 << 23 << "text";
    QTest::newRow("x 30 is neither text nor menu") << true << true << 30 << 15 << "";
    // Text ends at 149 and the cancel zone begins at 150, so the two meet without a gap or an
    // overlap.
    QTest::newRow("x 150 is the cancel button") << true << true << 150 << 15 << "cancel";
    QTest::newRow("y 8 is no text") << true << true << 60 << 8 << "";
    QTest::newRow("y 24 is no text") << true << true << 60 << 24 << "";
    // The menu zone starts at x 9, one pixel left of the drawn arrow, and ends at x 29. Column 30
    // falls between it and the text.
    QTest::newRow("menu corner") << true << true << 9 << 6 << "menu";
    QTest::newRow("menu far corner") << true << true << 29 << 25 << "menu";
    QTest::newRow("x 8 is no menu") << true << true << 8 << 15 << "";
    QTest::newRow("y 26 is no menu") << true << true << 20 << 26 << "";
    // The cancel zone covers x 150 to 164 and y 10 to 20, so it reaches two columns beyond the
    // drawn button, which ends at x 162.
    QTest::newRow("cancel right") << true << true << 164 << 20 << "cancel";
    QTest::newRow("cancel top") << true << true << 157 << 10 << "cancel";
    QTest::newRow("x 165 is no cancel") << true << true << 165 << 15 << "";
    QTest::newRow("y 9 is no cancel") << true << true << 157 << 9 << "";
    QTest::newRow("y 21 is no cancel") << true << true << 157 << 21 << "";
    QTest::newRow("hidden cancel button") << true << false << 157 << 15 << "";
    QTest::newRow("no arrow: no menu zone") << false << true << 15 << 15 << "";
    QTest::newRow("no arrow: text from x 21") << false << true << 21 << 15 << "text";
}

void tst_QxSearchField::hitTests()
{
    QFETCH(bool, menu);
    QFETCH(bool, active);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QString, zone);
    Host host(menu, true);
    QxSearchField *f = host.field;
    f->CancelVisible = active;
    QCOMPARE(zonesAt(f, QPoint(x, y)), zone);
}

void tst_QxSearchField::drawnWhereHit_data()
{
    QTest::addColumn<bool>("menu");
    QTest::addColumn<int>("width");
    QTest::newRow("main window's field") << true << 172;
    QTest::newRow("wider, no arrow") << false << 250;
    QTest::newRow("narrower") << true << 120;
}

void tst_QxSearchField::drawnWhereHit()
{
    // The middle of each drawn part is a hit of that part alone, whatever the width.
    QFETCH(bool, menu);
    QFETCH(int, width);
    Host host(menu, true, width);
    QxSearchField *f = host.field;
    f->pText = QStringLiteral("dentist");
    f->CancelVisible = true;
    std::unique_ptr<RecordingGraphics> keep;
    RecordingGraphics *g = paintInto(f, keep);
    QStringList drawn;
    // The well is left out, as it lies under all the zones. For the main window's field the arrow
    // at (10, 9), 19 by 14, has its centre at (19, 15), and the button at (150, 9), 13 by 13, at
    // (156, 15).
    for (const auto &op : g->of(QStringLiteral("DrawPicture")))
        if (op.picture == QxSearchFieldSupportCore::SearchPulldownImage.get() ||
            op.picture == QxSearchFieldSupportCore::StopIcon.get())
            drawn << zonesAt(f, op.rect.center());
    // The recorded point is the start of the baseline. One pixel to the right and one up lies
    // within the text zone, clear of its left edge.
    drawn << zonesAt(f, g->of(QStringLiteral("DrawString"))[0].rect.topLeft() + QPoint(1, -1));
    QCOMPARE(drawn.join(QLatin1Char(' ')), menu ? QStringLiteral("menu cancel text") : QStringLiteral("cancel text"));
}

void tst_QxSearchField::liveCancelHitRecordsTheText()
{
    Host host;
    QxSearchField *f = host.field;
    f->pText = QStringLiteral("dentist");
    f->CancelVisible = true;
    QVERIFY(f->IsCancelClick(157, 15));
    QVERIFY(f->Searches.isEmpty()); // not in live mode
    f->LiveSearch = true;
    // A miss records nothing in live mode either; only a hit does.
    QVERIFY(!f->IsCancelClick(100, 15));
    QVERIFY(f->Searches.isEmpty());
    QVERIFY(f->IsCancelClick(157, 15));
    // The second hit with the same text adds no second entry, so a repeated question about the
    // same click is harmless to the list.
    QVERIFY(f->IsCancelClick(158, 15));
    QCOMPARE(f->Searches, QStringList{"dentist"});
}

void tst_QxSearchField::spriteRows_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("focus");
    QTest::addColumn<bool>("ring");
    QTest::addColumn<int>("wellRow");
    QTest::addColumn<int>("arrowRow");
    // The rows go disabled, enabled, focused from top to bottom: 0, 31, 62 for the well and 0, 14,
    // 28 for the arrow. Without the focus ring a focused field uses the enabled row.
    QTest::newRow("enabled") << true << false << true << 31 << 14;
    QTest::newRow("focused") << true << true << true << 62 << 28;
    QTest::newRow("focused without focus ring") << true << true << false << 31 << 14;
    QTest::newRow("disabled") << false << false << true << 0 << 0;
}

void tst_QxSearchField::spriteRows()
{
    QFETCH(bool, enabled);
    QFETCH(bool, focus);
    QFETCH(bool, ring);
    QFETCH(int, wellRow);
    QFETCH(int, arrowRow);
    Host host;
    QxSearchField *f = host.field;
    f->setEnabled(enabled);
    // Set directly, since the window is not shown and cannot give real focus. It comes after
    // setEnabled, because disabling the field may clear it.
    f->HasFocus = focus;
    f->DrawFocusRing = ring;
    std::unique_ptr<RecordingGraphics> keep;
    // The list is a copy, so it stays valid when a later paint replaces the recorder.
    const QList<RecordingGraphics::Op> pictures = paintInto(f, keep)->of(QStringLiteral("DrawPicture"));
    const Picture *well = QxSearchFieldSupportCore::SearchWellImage.get();
    const Picture *arrow = QxSearchFieldSupportCore::SearchPulldownImage.get();
    QCOMPARE(pictures.size(), 4); // the well's caps and middle, and the arrow; no cancel button
    QCOMPARE(pictures[0].picture, well);
    QCOMPARE(pictures[0].rect, QRect(0, 0, 14, 31));
    QCOMPARE(pictures[0].source, QRect(0, wellRow, 14, 31));
    // The middle is a single source column, x 15, stretched over the 144 pixels between the two
    // caps of 14. A wider field therefore needs no wider picture.
    QCOMPARE(pictures[1].rect, QRect(14, 0, 172 - 28, 31));
    QCOMPARE(pictures[1].source, QRect(15, wellRow, 1, 31));
    QCOMPARE(pictures[2].rect, QRect(172 - 14, 0, 14, 31));
    QCOMPARE(pictures[2].source, QRect(16, wellRow, 14, 31));
    QCOMPARE(pictures[3].picture, arrow);
    QCOMPARE(pictures[3].rect, QRect(10, 9, 19, 14));
    QCOMPARE(pictures[3].source, QRect(0, arrowRow, 19, 14));

    f->HasMenu = false;
    QCOMPARE(paintInto(f, keep)->of(QStringLiteral("DrawPicture")).size(), 3);
}

void tst_QxSearchField::cancelButtonColumns_data()
{
    QTest::addColumn<bool>("hasButton");
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("over");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<int>("column"); // -1: not drawn
    // The columns are 13 apart: 0 for normal, 13 for hover, 26 for pressed.
    QTest::newRow("normal") << true << true << false << false << 0;
    QTest::newRow("hover") << true << true << true << false << 13;
    QTest::newRow("pressed") << true << true << false << true << 26;
    QTest::newRow("pressed wins over hover") << true << true << true << true << 26;
    QTest::newRow("no search active") << true << false << true << true << -1;
    QTest::newRow("no cancel button") << false << true << false << false << -1;
}

void tst_QxSearchField::cancelButtonColumns()
{
    QFETCH(bool, hasButton);
    QFETCH(bool, active);
    QFETCH(bool, over);
    QFETCH(bool, pressed);
    QFETCH(int, column);
    Host host;
    QxSearchField *f = host.field;
    f->HasCancelButton = hasButton;
    f->CancelVisible = active;
    f->OverCancelButton = over;
    f->CancelButtonPressed = pressed;
    std::unique_ptr<RecordingGraphics> keep;
    QList<RecordingGraphics::Op> stop;
    for (const auto &op : paintInto(f, keep)->of(QStringLiteral("DrawPicture")))
        if (op.picture == QxSearchFieldSupportCore::StopIcon.get())
            stop << op;
    // A column of -1 stands for a button that is not drawn, which happens when either the button
    // or an active search is missing.
    if (column < 0) {
        QVERIFY(stop.isEmpty());
        return;
    }
    QCOMPARE(stop.size(), 1);
    // Drawn 22 from the right edge, which is x 150, just where the text rectangle ends.
    QCOMPARE(stop[0].rect, QRect(172 - 22, 9, 13, 13));
    QCOMPARE(stop[0].source, QRect(column, 0, 13, 13));
}

void tst_QxSearchField::textColoursAndPlaceholder_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("focus");
    QTest::addColumn<QString>("drawn"); // "" = no text drawn
    QTest::addColumn<int>("grey");
    // The last column is one grey level used for red, green and blue alike. The placeholder has
    // its own levels, 112 enabled and 104 disabled, and disabled text is 56 instead of black.
    QTest::newRow("text") << "dentist" << true << false << "dentist" << 0;
    QTest::newRow("disabled text") << "dentist" << false << false << "dentist" << 56;
    QTest::newRow("placeholder") << "" << true << false << "Search" << 112;
    QTest::newRow("disabled placeholder") << "" << false << false << "Search" << 104;
    QTest::newRow("empty with focus: no placeholder") << "" << true << true << "" << 0;
}

void tst_QxSearchField::textColoursAndPlaceholder()
{
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    QFETCH(bool, focus);
    QFETCH(QString, drawn);
    QFETCH(int, grey);
    Host host;
    QxSearchField *f = host.field;
    f->setPlaceHolder(QStringLiteral("Search"));
    f->pText = text;
    f->setEnabled(enabled);
    f->HasFocus = focus;
    std::unique_ptr<RecordingGraphics> keep;
    RecordingGraphics *g = paintInto(f, keep);
    const QList<RecordingGraphics::Op> strings = g->of(QStringLiteral("DrawString"));
    if (drawn.isEmpty()) {
        QVERIFY(strings.isEmpty());
        return;
    }
    QCOMPARE(strings.size(), 1);
    QCOMPARE(strings[0].text, drawn);
    QCOMPARE(strings[0].colour, RGB(grey, grey, grey));
    // The text is centred on the rectangle and lifted by 2: the middle is 8 + 8 = 16, so an ascent
    // of 12 gives 16 + 6 - 2 = 20. The ascent is taken from the recorder because it depends on the
    // font.
    const int baseline = ToInteger(8 + 16 / 2.0 + g->TextAscent() / 2.0 - 2);
    QCOMPARE(strings[0].rect.topLeft(), QPoint(31, baseline));
    // A disabled field paints neither a selection nor a caret.
    if (!enabled) {
        QVERIFY(g->of(QStringLiteral("FillRect")).isEmpty());
        QVERIFY(g->of(QStringLiteral("DrawLine")).isEmpty());
    }
}

void tst_QxSearchField::selectionHighlight()
{
    Host host;
    QxSearchField *f = host.field;
    f->pText = QStringLiteral("Birthday party");
    f->HasFocus = true;
    f->privateShowCariot = true; // a selection hides the caret all the same
    // Positions count from 0: "Birthday " takes characters 0 to 8, so a start of 9 and a length of
    // 5 select "party".
    f->pSelStart = 9;
    f->pSelLen = 5;
    std::unique_ptr<RecordingGraphics> keep;
    RecordingGraphics *g = paintInto(f, keep);
    QList<RecordingGraphics::Op> fills = g->of(QStringLiteral("FillRect"));
    QCOMPARE(fills.size(), 1);
    QCOMPARE(fills[0].colour, HighlightColor());
    // The highlight begins 2 pixels after the measured width of the text before it, counted from
    // the left edge 30 of the rectangle.
    const int left = ToInteger(g->StringWidth(QStringLiteral("Birthday ")) + 2);
    QCOMPARE(fills[0].rect, QRect(30 + left, 8, ToInteger(g->StringWidth(QStringLiteral("party"))), 16));
    QVERIFY(g->of(QStringLiteral("DrawLine")).isEmpty());
    // The highlight lies under the text.
    int fillAt = -1, textAt = -1;
    // The operations are logged in the order they were painted, so a lower index lies underneath.
    // If no text were drawn, textAt would stay at -1 and the check would fail.
    for (int i = 0; i < g->ops.size(); ++i) {
        if (g->ops[i].kind == QLatin1String("FillRect"))
            fillAt = i;
        if (g->ops[i].kind == QLatin1String("DrawString"))
            textAt = i;
    }
    QVERIFY(fillAt < textAt);

    // Scrolled: measured from the first visible character, the text drawn from there.
    f->BasePos = 3;
    // The old recorder is gone after this call, so g has to be taken anew. With "Bir" scrolled
    // out, only "thday " counts for the left edge of the highlight.
    g = paintInto(f, keep);
    fills = g->of(QStringLiteral("FillRect"));
    QCOMPARE(fills[0].rect.left(), 30 + ToInteger(g->StringWidth(QStringLiteral("thday ")) + 2));
    QCOMPARE(g->of(QStringLiteral("DrawString"))[0].text, QStringLiteral("thday party"));

    // Without the focus the highlight is the grey average of the selection colour.
    f->HasFocus = false;
    const QColor h = HighlightColor();
    const int v = ToInteger((h.red() + h.green() + h.blue()) / 3.0);
    QCOMPARE(paintInto(f, keep)->of(QStringLiteral("FillRect"))[0].colour, RGB(v, v, v));
}

void tst_QxSearchField::caret()
{
    Host host;
    QxSearchField *f = host.field;
    f->pText = QStringLiteral("abcdef");
    f->HasFocus = true;
    f->pSelStart = 2;
    std::unique_ptr<RecordingGraphics> keep;
    QVERIFY(paintInto(f, keep)->of(QStringLiteral("DrawLine")).isEmpty()); // blink phase off

    // Flips the blink phase by hand, which spares the test waiting for the timer.
    f->ToggleChariot();
    QVERIFY(f->privateShowCariot);
    RecordingGraphics *g = paintInto(f, keep);
    QList<RecordingGraphics::Op> lines = g->of(QStringLiteral("DrawLine"));
    QCOMPARE(lines.size(), 1);
    // The caret stands 1 pixel after the text before it, while a highlight starts 2 after it.
    const int cx = 30 + ToInteger(g->StringWidth(QStringLiteral("ab")) + 1);
    // Both end points count: from y 8 to y 23 are the 16 rows of the rectangle.
    QCOMPARE(lines[0].rect, QRect(QPoint(cx, 8), QPoint(cx, 23)));
    QCOMPARE(lines[0].colour, RGB(0, 0, 0));

    // An empty field with the focus: only the caret, at x + 1.
    f->pText.clear();
    // The position has to go back to 0 together with the text, as 2 would lie beyond the end of an
    // empty one.
    f->pSelStart = 0;
    g = paintInto(f, keep);
    lines = g->of(QStringLiteral("DrawLine"));
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines[0].rect.left(), 31);
    QVERIFY(g->of(QStringLiteral("DrawString")).isEmpty());
}

void tst_QxSearchField::textIsClippedToItsRectangle()
{
    Host host;
    QxSearchField *f = host.field;
    f->HasFocus = true;
    f->CancelVisible = true;
    // Wide letters and a selection that runs on past the field's edge.
    const QString longText(40, QLatin1Char('W'));
    f->pText = longText;
    f->BasePos = 2;
    f->pSelStart = 30;
    f->pSelLen = 10;
    // Two recorders are kept alive side by side, since their images are compared at the end.
    std::unique_ptr<RecordingGraphics> withText;
    paintInto(f, withText);
    // The text is drawn from the first visible character on, and cut by the rectangle alone.
    QCOMPARE(withText->of(QStringLiteral("DrawString"))[0].text, Mid(longText, 3));

    // The second paint differs from the first only by the missing text and selection, so each
    // pixel that changes was painted by one of the two.
    f->pText.clear();
    f->pSelLen = 0;
    std::unique_ptr<RecordingGraphics> without;
    paintInto(f, without);
    const QRect rect(f->pTextRect_X, f->pTextRect_Y, f->pTextRect_Width, f->pTextRect_Height);
    int inside = 0, outside = 0;
    // Sorts the changed pixels by whether they lie in the text rectangle. The outside count shows
    // anything that escaped the clipping.
    for (int y = 0; y < f->Height(); ++y)
        for (int x = 0; x < f->Width(); ++x)
            if (withText->drawn().pixel(x, y) != without->drawn().pixel(x, y))
                ++(rect.contains(x, y) ? inside : outside);
    QCOMPARE(outside, 0);
    // Guards against an empty success: if the text were not painted at all, nothing would be
    // outside either.
    QVERIFY(inside > 0);
}

void tst_QxSearchField::grayScaleColour()
{
    QCOMPARE(QxSearchField::pGrayScaleColor(RGB(10, 20, 31)), RGB(20, 20, 20));
    // The average is cut off, not rounded: 255 + 255 + 254 = 764, a third of that is 254.67, and
    // the result is 254. In the line above, 61 / 3 = 20.33 gives 20.
    QCOMPARE(QxSearchField::pGrayScaleColor(RGB(255, 255, 254)), RGB(254, 254, 254));
}

void tst_QxSearchField::textSetterAndEnabledSetter()
{
    Host host;
    QxSearchField *f = host.field;
    host.window.show();
    // Real focus needs an active window; without this wait SetFocus could not be relied on below.
    QVERIFY(QTest::qWaitForWindowActive(&host.window));
    QStringList changes;
    f->TextChanged = [&](const QString &t) { changes << t; };
    f->pSelStart = 5;
    f->setText(QStringLiteral("ab"));
    QCOMPARE(f->Text(), QStringLiteral("ab"));
    QCOMPARE(changes, QStringList{"ab"});
    // Position 5 lies beyond the 2 characters of "ab", so code that reads pSelStart after a
    // setText must not take it to be within the text.
    QCOMPARE(f->pSelStart, 5); // left for the next key to clamp
    // Text set by the program raises TextChanged but does not bring up the cancel button.
    QVERIFY(!f->CancelVisible);

    int lost = 0;
    f->LostFocus = [&] { ++lost; };
    f->SetFocus();
    QVERIFY(f->HasFocus);
    QCOMPARE(f->EditTimer->Mode(), 2);
    // Turns the caret on first, so that the check after disabling proves it was cleared and was
    // not simply off all along.
    f->ToggleChariot();
    f->setEnabled(false);
    QVERIFY(!f->Enabled());
    // The field's own flag and Qt's focus state are separate and have to agree after disabling.
    QVERIFY(!f->HasFocus);
    QVERIFY(!f->hasFocus());
    QVERIFY(!f->privateShowCariot);
    QCOMPARE(f->EditTimer->Mode(), 0);
    // Losing the focus by being disabled is reported once, not once for the flag and again for the
    // focus change.
    QCOMPARE(lost, 1);
    f->setEnabled(true);
    QVERIFY(f->Enabled());
    QVERIFY(!f->HasFocus); // enabling gives no focus
}

void tst_QxSearchField::caretBlinksWhileFocused()
{
    Host host;
    QxSearchField *f = host.field;
    host.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&host.window));
    // Started before the focus is set, so the measured time covers the whole first phase.
    QElapsedTimer clock;
    clock.start();
    f->SetFocus();
    QVERIFY(!f->privateShowCariot); // the phase starts off
    QTRY_VERIFY_WITH_TIMEOUT(f->privateShowCariot, 2000);
    // The timer's period is 800 ms; the limit is 100 ms lower to leave room for a timer that fires
    // slightly early.
    QVERIFY(clock.elapsed() >= 700);
    // Waiting for the caret to go off again shows that it blinks and does not merely come on once.
    QTRY_VERIFY_WITH_TIMEOUT(!f->privateShowCariot, 2000);
    f->ClearFocus();
    QVERIFY(!f->privateShowCariot);
    QCOMPARE(f->EditTimer->Mode(), 0);
}

void tst_QxSearchField::sharedPicturesBuiltOnce()
{
    using namespace QxSearchFieldSupportCore;
    Host first;
    const Picture *well = SearchWellImage.get();
    const Picture *stop = StopIcon.get();
    Host second;
    // Compares addresses, not contents: a second field must go on using the same objects, as a
    // rebuilt picture would leave the first field's pointers dangling.
    QCOMPARE(SearchWellImage.get(), well);
    QCOMPARE(StopIcon.get(), stop);
}

void tst_QxSearchField::sharedPicturesTakeTheirMasks()
{
    using namespace QxSearchFieldSupportCore;
    // Opening this field makes sure the shared pictures exist before they are compared with their
    // sources.
    Host host;
    Picture *wellMask = SearchWellMask();
    Picture *stopMask = StopIconMask();
    // Without the generated sources there is no mask to compare with, so the test is skipped
    // instead of failing.
    if (!SearchWell() || !wellMask || !stopMask || !SearchPulldown() || !SearchPulldownMask())
        QSKIP("the pictures have not been generated");
    QCOMPARE(SearchWellImage->Width(), SearchWell()->Width());
    QCOMPARE(SearchWellImage->Height(), SearchWell()->Height());
    QCOMPARE(StopIcon->Width(), stopMask->Width());

    // Black in a mask shows the picture, white hides it: alpha = 255 - grey.
    // Each pixel keeps (255 - grey of its mask) of its own alpha.
    struct Counts {
        int shown = 0, hidden = 0, wrong = 0;
    };
    auto countAlpha = [](const Picture *built, const Picture *mask) {
        // drawable() gives the picture with its mask applied and image() gives its own pixels, so
        // the two together show what the mask did.
        const QImage shown = built->drawable().convertToFormat(QImage::Format_ARGB32);
        const QImage own = built->image().convertToFormat(QImage::Format_ARGB32);
        const QImage m = mask->image().convertToFormat(QImage::Format_ARGB32);
        Counts c;
        for (int y = 0; y < m.height(); ++y)
            for (int x = 0; x < m.width(); ++x) {
                const int grey = qGray(m.pixel(x, y));
                // An opaque pixel under a mask grey of 55 should end up with alpha 255 * 200 / 255
                // = 200; under white, 255, it ends up with 0.
                const int expected = qAlpha(own.pixel(x, y)) * (255 - grey) / 255;
                // A difference of up to 2 is allowed for rounding. The comparison yields 0 or 1,
                // so adding it counts the pixels that are off.
                c.wrong += qAbs(qAlpha(shown.pixel(x, y)) - expected) > 2;
                c.hidden += grey == 255;
                c.shown += expected > 128;
            }
        return c;
    };
    const Counts stopCounts = countAlpha(StopIcon.get(), stopMask);
    // Both kinds must occur, or a mask of a single shade could pass without proving that black
    // shows and white hides.
    QVERIFY(stopCounts.shown > 0 && stopCounts.hidden > 0);
    QCOMPARE(stopCounts.wrong, 0);
    const Counts wellCounts = countAlpha(SearchWellImage.get(), wellMask);
    QVERIFY(wellCounts.shown > 0 && wellCounts.hidden > 0);
    QCOMPARE(wellCounts.wrong, 0);
    // The cancel button is solid black, shaped only by its mask.
    const QImage stop = StopIcon->image().convertToFormat(QImage::Format_ARGB32);
    // The corners are read from image(), before masking, so they are opaque black even where the
    // mask hides them.
    QCOMPARE(stop.pixel(0, 0), qRgba(0, 0, 0, 255));
    QCOMPARE(stop.pixel(stop.width() - 1, stop.height() - 1), qRgba(0, 0, 0, 255));
}

VEMMIT_TEST(tst_QxSearchField)
#include "tst_QxSearchField.moc"
