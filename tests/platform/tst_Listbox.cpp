/*
 * These tests drive a Listbox the way a program would: rows, texts, numbers, pictures and cell
 * types go in through its methods, and the results are read back through the same methods, its
 * model, its pixels or its open editor. Tests of data alone never show the list, so they also
 * prove that its contents can be used without an event loop. Tests of layout, painting, clicks and
 * editing show the window and wait for its exposure first. Hooks such as Change, MouseDown or
 * CellClick are lambdas that record into local variables, which must stay alive as long as the
 * list can call them.
 */
#include "TestSupport.h"

#include "platform/Graphics.h"
#include "platform/Listbox.h"
#include "platform/ListboxModel.h"
#include "platform/Picture.h"
#include "platform/Text.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <limits>
#include <map>
#include <numeric>

class tst_Listbox : public QObject {
    Q_OBJECT
private slots:
    void selectionIsLowestRowAndCountsEachRowOnce();
    void sortIsStableAndNumericWhereAsked();
    // Qt Test pairs a slot ending in _data with the slot of the same name: the first supplies
    // named rows, and the second runs once for each row.
    void numberSortOrdersEveryKindOfKey_data();
    void numberSortOrdersEveryKindOfKey();
    void numbersAndMadeTextsReadAsTextsAndFollowTheirRows();
    void textsReadBackAsWrittenThroughRewritesAndRemovals();
    void manyRowsRemovedAtOnceLeaveTheOthersWhole();
    void columnWidthsHideZeroColumnsAndSharePercentages();
    void rowsAreReadableBeforeTheViewKnowsThem();
    void scrollPositionClampsToWhatTheListCanScroll();
    void backgroundHookStripesRowsAndSkipsHighlightOnlyWhenItSaysSo();
    void keysAndClicksReachTheHooks();
    void editableCellsTakeTypedTextOnlyWhenFinished();
    void cellClickCanOpenTheEditorAndStillSelects();
    void keysLeaveTheSelectionWhereItIs_data();
    void keysLeaveTheSelectionWhereItIs();
};

namespace {

// Column 0 gets "row 0", "row 1" and so on, and column 1 the bare number as text. Tests with a
// single column use this too, so they read back only column 0.
void fill(Listbox &list, int rows)
{
    // Starting from an empty list makes each row's index equal its number, which the callers rely
    // on.
    list.DeleteAllRows();
    for (int i = 0; i < rows; ++i) {
        list.AddRow(QStringLiteral("row %1").arg(i));
        list.setCell(list.LastIndex(), 1, QString::number(i));
    }
}

} // namespace

void tst_Listbox::selectionIsLowestRowAndCountsEachRowOnce()
{
    Listbox list;
    list.setColumnCount(2);
    list.setMultipleSelection(true);
    fill(list, 10);
    QCOMPARE(list.ListIndex(), -1);
    QCOMPARE(list.SelCount(), 0);

    int changes = 0;
    list.Change = [&] { ++changes; };
    // The higher row is selected first, so a ListIndex of 2 below shows that the lowest row counts
    // and not the one selected first.
    list.setSelected(7, true);
    list.setSelected(2, true);
    list.setSelected(2, true);  // already selected: no change
    list.setSelected(5, false); // not selected: no change
    QVERIFY(list.Selected(2));
    QCOMPARE(list.ListIndex(), 2);
    // Nothing has returned to the event loop yet, so the single notification must have been sent
    // by the time Selected and ListIndex gave their answers.
    QCOMPARE(changes, 1); // rows selected in code reach the list as one change
    QCOMPARE(list.SelCount(), 2);
    QVERIFY(list.Selected(7));
    QVERIFY(!list.Selected(3));
    QVERIFY(!list.Selected(-1));
    QVERIFY(!list.Selected(10));

    // From 10 selected rows, taking row 2 out and putting it back leaves 10, and taking row 3 out
    // leaves 9. A count that added row 2 twice would show here.
    list.selectAll();
    QCOMPARE(list.SelCount(), 10);
    list.setSelected(2, false);
    list.setSelected(2, true);
    list.setSelected(3, false);
    QCOMPARE(list.SelCount(), 9);
    QVERIFY(!list.Selected(3));
    // Setting the index replaces the whole selection, so nine selected rows become one, and -1
    // leaves none.
    list.setListIndex(4);
    QCOMPARE(list.SelCount(), 1);
    QCOMPARE(list.ListIndex(), 4);
    list.setListIndex(-1);
    QCOMPARE(list.SelCount(), 0);

    list.setSelected(9, true);
    list.RemoveRow(9); // a pending selection is applied before rows move
    QCOMPARE(list.ListCount(), 9);
    QCOMPARE(list.ListIndex(), -1);
    // This selection has not been read when the rows go, and it must not come back as an index
    // into the empty list.
    list.setSelected(3, true);
    list.DeleteAllRows();
    QCOMPARE(list.ListIndex(), -1);
    QCOMPARE(list.ListCount(), 0);
}

void tst_Listbox::sortIsStableAndNumericWhereAsked()
{
    Listbox list;
    list.setColumnCount(2);
    // 3822595200 is above 2147483647, the largest signed 32-bit value, so a comparison through int
    // would misplace it. It occurs twice to show stability, and column 0 keeps each row's original
    // position as its identity.
    const QStringList keys{QStringLiteral("900"), QStringLiteral("3822595200"), QStringLiteral("100"),
                           QStringLiteral("3822595200"), QStringLiteral("-5")};
    for (int i = 0; i < keys.size(); ++i) {
        list.AddRow(QString::number(i));
        list.setCell(i, 1, keys[i]);
    }
    // Row 1 is the first of the two equal keys. It lands at position 2 in the text sort and at
    // position 3 in the numeric one, and must be found selected at both.
    list.setSelected(1, true);
    list.setSortedColumn(1);

    list.Sort(); // as text: "-5" < "100" < "3822595200" (twice, in their order) < "900"
    QStringList order;
    for (int i = 0; i < list.ListCount(); ++i)
        order << list.Cell(i, 0);
    QCOMPARE(order, (QStringList{"4", "2", "1", "3", "0"}));
    QCOMPARE(list.ListIndex(), 2); // the selection follows its row

    list.setColumnSortsAsNumber(1, true);
    // This sort starts from the text order 4, 2, 1, 3, 0. By number that becomes -5, 100, 900 and
    // the two equal keys, where row 1 still precedes row 3 because the earlier sort kept them so.
    list.Sort();
    order.clear();
    for (int i = 0; i < list.ListCount(); ++i)
        order << list.Cell(i, 0);
    QCOMPARE(order, (QStringList{"4", "2", "0", "1", "3"}));
    QCOMPARE(list.Cell(3, 0), QStringLiteral("1"));
    QVERIFY(list.Selected(3));
}

// Signs, zeros of either sign (equal), infinities, keys that share their high bits (dates) and
// ties: all in the order of a plain stable sort of the numbers.
void tst_Listbox::numberSortOrdersEveryKindOfKey_data()
{
    QTest::addColumn<QList<double>>("keys");
    const double inf = std::numeric_limits<double>::infinity();
    // The expected order of original rows is 4, 2, 1, 3, 6, 5, 7, 0. Rows 1, 3 and 6 hold zeros of
    // mixed sign and must stay in that order, which a comparison of raw bits would break.
    QTest::newRow("signs and zeros") << QList<double>{3, -0.0, -2.5, 0.0, -1e300, 1e-300, -0.0, 2};
    // Both infinities occur twice, so ties are tested at the two ends as well: the order is 2, 5,
    // 3, 6, 1, 0, 4.
    QTest::newRow("infinities") << QList<double>{inf, 1, -inf, -1, inf, -inf, 0};
    QList<double> dates;
    // 7919 leaves 419 when divided by 500, which shares no factor with 500, so the 3000 rows visit
    // each of 500 days six times in scattered order. Two of the six fall on the whole value and
    // four on the half, giving 1000 distinct keys, none of them unique.
    for (int i = 0; i < 3000; ++i)
        dates << 3.8e9 + 86400.0 * ((i * 7919) % 500) + (i % 3 ? 0.5 : 0);
    QTest::newRow("dates, many alike") << dates;
}

void tst_Listbox::numberSortOrdersEveryKindOfKey()
{
    QFETCH(QList<double>, keys);
    Listbox list;
    list.setColumnCount(2);
    for (int i = 0; i < keys.size(); ++i) {
        list.AddRow(QString::number(i));
        list.setCellNumber(i, 1, keys[i]);
    }
    list.setColumnSortsAsNumber(1, true);
    list.setSortedColumn(1);
    list.Sort();

    // The expected order is computed apart from the list: row numbers 0, 1, 2 and so on are stably
    // sorted by the key each refers to. Column 0 holds the same row numbers, so the two can be
    // compared directly. A NaN among the keys would break the ordering std::stable_sort requires.
    QList<int> want(keys.size());
    std::iota(want.begin(), want.end(), 0);
    std::stable_sort(want.begin(), want.end(), [&](int a, int b) { return keys[a] < keys[b]; });
    QList<int> got;
    for (int i = 0; i < list.ListCount(); ++i)
        got << list.Cell(i, 0).toInt();
    QCOMPARE(got, want);
}

// A number kept in a cell reads as its text and sorts as a number; a made column's text comes
// from its row, wherever sorting or removing puts the row; what is written last wins.
void tst_Listbox::numbersAndMadeTextsReadAsTextsAndFollowTheirRows()
{
    Listbox list;
    list.setColumnCount(3);
    // The function gets the row's current position and reads column 2 there, so its text changes
    // with the number and moves with the row. It refers to the list itself and is therefore valid
    // only while the list lives.
    list.setColumnText(1, [&list](int row) { return QStringLiteral("made ") + Str(list.CellNumber(row, 2)); });
    const double numbers[] = {3822595200, -5, 900, 0.5};
    for (double n : numbers) {
        list.AddRow(Str(n));
        list.setCellNumber(list.LastIndex(), 2, n);
    }
    QCOMPARE(list.Cell(0, 2), QStringLiteral("3822595200"));
    QCOMPARE(list.Cell(3, 2), Str(0.5));
    QCOMPARE(list.Cell(1, 1), QStringLiteral("made -5"));

    list.setColumnSortsAsNumber(2, true);
    list.setSortedColumn(2);
    list.Sort();
    QStringList order;
    // Column 0 was written with the same Str(n) that the made text ends in, so the two columns
    // must agree at each position whatever the order.
    for (int i = 0; i < list.ListCount(); ++i) {
        order << list.Cell(i, 0);
        QCOMPARE(list.Cell(i, 1), QStringLiteral("made ") + list.Cell(i, 0));
    }
    QCOMPARE(order, (QStringList{"-5", "0.5", "900", "3822595200"}));

    // The rows now stand as -5, 0.5, 900, 3822595200. Removing 0.5 moves 900 up to row 1, and its
    // made text must be that of the new position.
    list.RemoveRow(1);
    QCOMPARE(list.Cell(1, 1), QStringLiteral("made 900"));
    // The model is the path by which a view reads cells, and it must turn a stored number into the
    // same text as Cell does.
    QCOMPARE(list.listModel()->data(list.listModel()->index(1, 2)).toString(), QStringLiteral("900"));

    // Text replaces the stored number, yet CellNumber still reads a value from its leading digits:
    // "12 apples" gives 12.
    list.setCell(0, 2, QStringLiteral("12 apples"));
    QCOMPARE(list.Cell(0, 2), QStringLiteral("12 apples"));
    QCOMPARE(list.CellNumber(0, 2), 12.0);
    list.setCell(1, 1, QString());
    QCOMPARE(list.Cell(1, 1), QString()); // written empty, not made
    // The number replaces "12 apples", and the made column of this row, which was never written,
    // follows it at once.
    list.setCellNumber(0, 2, 7);
    QCOMPARE(list.Cell(0, 2), QStringLiteral("7"));
    QCOMPARE(list.Cell(0, 1), QStringLiteral("made 7"));
}

// Texts are kept packed: whatever was written last reads back, in any script, after many
// rewrites (which tidy the packing away), removals and sorting.
void tst_Listbox::textsReadBackAsWrittenThroughRewritesAndRemovals()
{
    Listbox list;
    list.setColumnCount(2);
    // The samples include accents, CJK characters and an emoji that takes two UTF-16 units, next
    // to a null and an empty string. Those last two compare equal as QString, so both read back as
    // empty.
    const QStringList texts{QStringLiteral("Café ✓ 日本 \U0001F600"), QString(), QStringLiteral("plain"),
                            QStringLiteral("")};
    for (const QString &t : texts)
        list.AddRow(t);
    // Four texts precede this row, so its index is 4. Its text and that of its second column
    // arrive as UTF-8 and must read back as ordinary QStrings.
    list.AddRowUtf8(QByteArrayView("from UTF-8: \xc3\xa9t\xc3\xa9"));
    list.setCellUtf8(4, 1, "second");
    for (int i = 0; i < texts.size(); ++i)
        QCOMPARE(list.Cell(i, 0), texts[i]);
    QCOMPARE(list.Cell(4, 0), QStringLiteral("from UTF-8: été"));
    QCOMPARE(list.Cell(4, 1), QStringLiteral("second"));
    QCOMPARE(list.Cell(0, 1), QString());

    // A hundred rewrites put about half a million characters through one cell, while only the last
    // 5002 are still in use. Rows 0 and 4 lie on either side of it and must not change when the
    // space is tidied.
    const QString longText(5000, QLatin1Char('x'));
    for (int round = 0; round < 100; ++round)
        list.setCell(2, 0, longText + QString::number(round));
    QCOMPARE(list.Cell(2, 0), longText + QStringLiteral("99"));
    QCOMPARE(list.Cell(0, 0), texts[0]);
    QCOMPARE(list.Cell(4, 0), QStringLiteral("from UTF-8: été"));

    // Four rows remain: empty, the long text, empty and the UTF-8 one. As text the empties come
    // first and "f" sorts before "x", and "second" must have moved along in column 1.
    list.RemoveRow(0);
    list.setSortedColumn(0);
    list.Sort();
    QStringList order;
    for (int i = 0; i < list.ListCount(); ++i)
        order << list.Cell(i, 0);
    QCOMPARE(order, (QStringList{QString(), QString(), QStringLiteral("from UTF-8: été"), longText + "99"}));
    QCOMPARE(list.Cell(2, 1), QStringLiteral("second"));
}

// Rows removed in one go, given in any order with repeats and rows that do not exist: every
// other row keeps its texts, numbers, picture and cell types, and the view knows the new count.
void tst_Listbox::manyRowsRemovedAtOnceLeaveTheOthersWhole()
{
    Listbox list;
    list.setColumnCount(3);
    Picture picture(8, 8);
    for (int i = 0; i < 10; ++i) {
        list.AddRow(QStringLiteral("row ") + Str(i));
        list.setCellNumber(i, 1, i * 10);
        // Even rows get a picture and rows 4 and 9 a cell type, so a shift by one row in either
        // would show after the removal. The picture is compared by address and has to outlive its
        // use by the list.
        if (i % 2 == 0)
            list.setRowPicture(i, &picture);
        if (i == 4 || i == 9)
            list.setCellType(i, 2, Listbox::TypeEditable);
    }
    // Of these seven entries, 42 and -1 name no row and 8 is repeated, which leaves the four rows
    // 0, 3, 5 and 8. Ten less four is the count of six checked next.
    list.RemoveRows({8, 0, 3, 8, 42, -1, 5});
    QCOMPARE(list.ListCount(), 6);
    QCOMPARE(list.listModel()->rowCount(), 6);
    const int kept[] = {1, 2, 4, 6, 7, 9};
    for (int r = 0; r < 6; ++r) {
        const int was = kept[r];
        QCOMPARE(list.Cell(r, 0), QStringLiteral("row ") + Str(was));
        QCOMPARE(list.CellNumber(r, 1), was * 10.0);
        QCOMPARE(list.RowPicture(r), was % 2 == 0 ? &picture : nullptr);
        QCOMPARE(list.CellType(r, 2), was == 4 || was == 9 ? int(Listbox::TypeEditable) : 0);
    }
    // Texts written afterwards land in their own rows.
    list.setCell(5, 0, QStringLiteral("last"));
    // Row 5 was row 9 and row 4 was row 7 before the removal, so writing to the last row must
    // leave its neighbour's text alone.
    QCOMPARE(list.Cell(5, 0), QStringLiteral("last"));
    QCOMPARE(list.Cell(4, 0), QStringLiteral("row 7"));
}

void tst_Listbox::columnWidthsHideZeroColumnsAndSharePercentages()
{
    Listbox list;
    list.setColumnCount(6);
    // The percentages add up to 100, with a zero column between them and two at the end.
    list.setColumnWidths(QStringLiteral("50%,0,30%,20%,0,0"));
    list.resize(400, 200);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list, 30000));
    const int w = list.viewport()->width();
    for (int c : {1, 4, 5})
        QVERIFY(list.isColumnHidden(c));
    // Half of an odd width rounds down, for example 399 gives 199. The next check demands that the
    // visible columns still fill the viewport exactly, so the lost pixel must go to another
    // column.
    QCOMPARE(list.columnWidth(0), w / 2);
    QCOMPARE(list.columnWidth(0) + list.columnWidth(2) + list.columnWidth(3), w);
    list.resize(700, 200);
    // The new width may arrive through events after resize returns, so the comparison is repeated
    // until it holds or times out.
    QTRY_COMPARE(list.columnWidth(0), list.viewport()->width() / 2);
}

void tst_Listbox::rowsAreReadableBeforeTheViewKnowsThem()
{
    Listbox list;
    list.setColumnCount(3);
    fill(list, 3);
    // No events have been processed since the rows were added, so these reads show what the list
    // knows by itself.
    QCOMPARE(list.ListCount(), 3);
    QCOMPARE(list.LastIndex(), 2);
    QCOMPARE(list.Cell(2, 0), QStringLiteral("row 2"));
    QCOMPARE(list.Cell(2, 1), QStringLiteral("2"));
    QCOMPARE(list.Cell(2, 2), QString());
    // A row or column outside the list reads as empty text, and a write to such a row below is
    // dropped without adding rows.
    QCOMPARE(list.Cell(3, 0), QString());
    QCOMPARE(list.Cell(0, 7), QString());
    list.setCell(9, 0, QStringLiteral("ignored"));
    QCOMPARE(list.ListCount(), 3);

    Picture pic(18, 18);
    list.setRowPicture(1, &pic);
    QCOMPARE(list.RowPicture(1), &pic);
    QCOMPARE(list.RowPicture(0), nullptr);
    // A row without a picture starts its text at 4. The picture adds its own width of 18 and
    // another 4, so text starts at 26 in row 1's column; here the value depends only on the list
    // having a picture in that row's layout.
    QCOMPARE(list.textStart(0), 4 + 18 + 4);
    QCOMPARE(list.textStart(2), 4);

    // The function can build one cell's accessible text from several columns. It is read through
    // the model's AccessibleTextRole, where row 1 gives "row 1, 1", while the empty third column
    // stays empty.
    list.setCellAccessibleText([&](int row, int column) {
        return column == 0 ? list.Cell(row, 0) + QStringLiteral(", ") + list.Cell(row, 1) : list.Cell(row, column);
    });
    // Unlike ListCount, the count seen by the view may lag behind, and the model indexes used next
    // are valid only once it has caught up.
    QTRY_COMPARE(list.model()->rowCount(), 3);
    QCOMPARE(list.model()->index(1, 0).data(Qt::AccessibleTextRole).toString(), QStringLiteral("row 1, 1"));
    QCOMPARE(list.model()->index(1, 2).data(Qt::AccessibleTextRole).toString(), QString());
}

void tst_Listbox::scrollPositionClampsToWhatTheListCanScroll()
{
    Listbox list;
    list.setColumnCount(1);
    list.setDefaultRowHeight(48);
    // Without a frame the viewport has the full height of 192 pixels, which is exactly four rows
    // of 48. A frame would take some of that and change the last position that can be reached.
    list.setFrameShape(QFrame::NoFrame);
    list.resize(200, 48 * 4);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list, 30000));
    fill(list, 10);
    list.setScrollPosition(3);
    QCOMPARE(list.ScrollPosition(), 3);
    // With ten rows and four in view, the furthest first row is 10 - 4 = 6, so a request for 9
    // stops there.
    list.setScrollPosition(9);
    QCOMPARE(list.ScrollPosition(), 6); // the last four rows fill the view
    list.setScrollPosition(0);
    QCOMPARE(list.ScrollPosition(), 0);
}

void tst_Listbox::backgroundHookStripesRowsAndSkipsHighlightOnlyWhenItSaysSo()
{
    Listbox list;
    list.setColumnCount(1);
    list.setColumnWidths(QStringLiteral("100%"));
    list.setDefaultRowHeight(20);
    list.resize(100, 100);
    bool claim = false;
    // The result tells the list whether the hook has dealt with the highlight too. The lambda
    // reads claim by reference, so changing the variable takes effect at the next paint without
    // setting the hook again.
    list.CellBackgroundPaint = [&](Graphics &g, int row, int) {
        g.setForeColor(row % 2 == 0 ? Qt::red : Qt::green);
        g.FillRect(0, 0, g.Width(), g.Height());
        return claim;
    };
    // This hook draws nothing and returns true, so that no text falls on the pixels sampled below.
    list.CellTextPaint = [](Graphics &, int, int, int, int) { return true; };
    fill(list, 2);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list, 30000));
    list.setSelected(1, true);

    // Rows are 20 pixels high, so y values of 10, 30, 50 and 70 hit the middle of rows 0 to 3.
    // Only rows 0 and 1 exist; the other two are empty space. Each call to grab paints the
    // viewport anew, so it sees the current state.
    auto colourAt = [&](int y) { return list.viewport()->grab().toImage().pixelColor(50, y); };
    QCOMPARE(colourAt(10), QColor(Qt::red));
    QVERIFY(colourAt(30) != QColor(Qt::green)); // the highlight is drawn over it
    QCOMPARE(colourAt(50), QColor(Qt::red));    // empty space below goes on striping
    QCOMPARE(colourAt(70), QColor(Qt::green));
    claim = true;
    list.viewport()->update();
    QCOMPARE(colourAt(30), QColor(Qt::green));
}

void tst_Listbox::keysAndClicksReachTheHooks()
{
    Listbox list;
    list.setColumnCount(1);
    list.setMultipleSelection(true);
    fill(list, 3);
    list.resize(200, 200);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list, 30000));

    QStringList keys;
    list.KeyDown = [&](const QString &key) {
        keys << key;
        return false;
    };
    QTest::keyClick(&list, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&list, Qt::Key_Left);
    // A letter pressed with Control arrives as the plain letter, and the left arrow as the single
    // character 28.
    QCOMPARE(keys, (QStringList{QStringLiteral("a"), QString(QChar(28))}));

    bool contextual = false;
    QPoint at;
    list.MouseDown = [&](int x, int y) {
        // The click's kind is asked for inside the hook, while the press is being handled.
        contextual = list.IsContextualClick();
        at = QPoint(x, y);
        return false;
    };
    const QPoint row1 = list.visualRect(list.model()->index(1, 0)).center();
    QTest::mouseClick(list.viewport(), Qt::RightButton, {}, row1);
    QVERIFY(contextual);
    // The click is given in viewport coordinates but the hook reports them relative to the list,
    // so the viewport's offset, such as that of a frame, has to be added.
    QCOMPARE(at, row1 + list.viewport()->pos());
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row1);
    QVERIFY(!contextual);
    QCOMPARE(list.ListIndex(), 1);

    int doubles = 0;
    list.DoubleClick = [&] { ++doubles; };
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, row1);
    QCOMPARE(doubles, 1);
}

namespace {

// Returns the visible line edit in the list's viewport, or null if there is none. Qt deletes
// closed editors later, from the event loop, so hidden ones can still be among the children and
// have to be passed over.
QLineEdit *openEditor(const Listbox &list)
{
    const auto editors = list.viewport()->findChildren<QLineEdit *>();
    for (QLineEdit *e : editors)
        if (e->isVisible())
            return e;
    return nullptr;
}

} // namespace

void tst_Listbox::editableCellsTakeTypedTextOnlyWhenFinished()
{
    Listbox list;
    fill(list, 3);
    list.resize(200, 200);
    list.show();
    // Keyboard focus goes only to the active window, and the editors opened below need it.
    QApplication::setActiveWindow(&list);
    QVERIFY(QTest::qWaitForWindowExposed(&list, 30000));

    // A plain cell opens no editor.
    list.EditCell(0, 0);
    QVERIFY(!openEditor(list));

    list.setCellType(0, 0, Listbox::TypeEditable);
    list.setCellType(2, 0, Listbox::TypeEditable);
    QCOMPARE(list.CellType(1, 0), int(Listbox::TypeDefault));

    // Return keeps the text.
    list.EditCell(0, 0);
    QLineEdit *editor = openEditor(list);
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("row 0"));
    // Selecting everything makes the typed characters replace "row 0" instead of adding to it.
    // Until Return is pressed the cell must still hold its old text.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Renamed"));
    QCOMPARE(list.Cell(0, 0), QStringLiteral("row 0"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(list.Cell(0, 0), QStringLiteral("Renamed"));
    QTRY_VERIFY(!openEditor(list));

    // Escape drops it.
    list.EditCell(2, 0);
    editor = openEditor(list);
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("xyz"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QTRY_VERIFY(!openEditor(list));
    QCOMPARE(list.Cell(2, 0), QStringLiteral("row 2"));

    // Opening another editor finishes the first one with its text.
    list.EditCell(2, 0);
    editor = openEditor(list);
    editor->setText(QStringLiteral("typed"));
    // The next line checks the cell without waiting, so the first editor's text must be stored
    // before EditCell returns.
    list.EditCell(0, 0);
    QCOMPARE(list.Cell(2, 0), QStringLiteral("typed"));
    QVERIFY(openEditor(list));
    QCOMPARE(openEditor(list)->text(), QStringLiteral("Renamed"));

    // Types follow their rows through a sort and a removal.
    list.setCell(1, 0, QStringLiteral("A first"));
    // Before the sort the rows are "Renamed", "A first" and "typed", and only the middle one is
    // not editable. Sorting brings that one to row 0, and removing it moves "Renamed" up with its
    // type.
    list.setSortedColumn(0);
    list.Sort();
    QCOMPARE(list.Cell(0, 0), QStringLiteral("A first"));
    QCOMPARE(list.CellType(0, 0), int(Listbox::TypeDefault));
    QCOMPARE(list.CellType(1, 0), int(Listbox::TypeEditable));
    list.RemoveRow(0);
    QCOMPARE(list.CellType(0, 0), int(Listbox::TypeEditable));
    list.AddRow(QStringLiteral("new"));
    // A row added after the removal must start with the default type, not with one left over from
    // an earlier row.
    QCOMPARE(list.CellType(list.LastIndex(), 0), int(Listbox::TypeDefault));

    // A long text is edited whole, not cut at the line edit's own default of 32,767 characters.
    const QString longText(40000, QLatin1Char('n'));
    list.setCell(0, 0, longText);
    list.EditCell(0, 0);
    editor = openEditor(list);
    QVERIFY(editor);
    QCOMPARE(editor->text(), longText);
    // The cursor goes to the end and any selection is dropped, since typing over selected text
    // would replace all 40,000 characters.
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, QStringLiteral("!"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(list.Cell(0, 0), longText + QLatin1Char('!'));
}

void tst_Listbox::cellClickCanOpenTheEditorAndStillSelects()
{
    Listbox list;
    fill(list, 3);
    list.resize(200, 200);
    list.show();
    QApplication::setActiveWindow(&list);
    QVERIFY(QTest::qWaitForWindowExposed(&list, 30000));
    // Row 0 is selected beforehand, so finding row 2 selected later proves that the click did it.
    list.setListIndex(0);

    QList<QPoint> clicks;
    // The cell becomes editable only during its own click. Returning false lets the list go on
    // with its normal handling, which must select the row without closing the new editor.
    list.CellClick = [&](int row, int column, int x, int y) {
        clicks << QPoint(row, column) << QPoint(x, y);
        list.setCellType(row, column, Listbox::TypeEditable);
        list.EditCell(row, column);
        return false;
    };
    const QRect cell = list.visualRect(list.model()->index(2, 0));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(7, 5));
    // The hook's x and y count from the cell's own corner, so a click at its top left plus (7, 5)
    // reports 7 and 5. The list of exactly two points also shows that the hook ran once.
    QCOMPARE(clicks, (QList<QPoint>{QPoint(2, 0), QPoint(7, 5)}));
    QVERIFY(openEditor(list));
    QCOMPARE(list.ListIndex(), 2);

    // True keeps the list from selecting.
    list.CellClick = [&](int, int, int, int) { return true; };
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(list.model()->index(1, 0)).center());
    QCOMPARE(list.ListIndex(), 2);
}

void tst_Listbox::keysLeaveTheSelectionWhereItIs_data()
{
    QTest::addColumn<int>("editedRow"); // -1: the key goes to the list itself
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("focus");
    // Each row's text begins with "r", so a search by typed letter would have somewhere to go if
    // the list made one.
    QTest::newRow("a letter") << -1 << int(Qt::Key_R) << "list";
    QTest::newRow("tab") << -1 << int(Qt::Key_Tab) << "after";
    QTest::newRow("shift+tab") << -1 << int(Qt::Key_Backtab) << "before";
    QTest::newRow("tab in a cell's editor") << 1 << int(Qt::Key_Tab) << "after";
    QTest::newRow("shift+tab in a cell's editor") << 1 << int(Qt::Key_Backtab) << "before";
    // The last row has no cell after it, so this covers Tab where moving on to another cell would
    // be impossible.
    QTest::newRow("tab in the last row's editor") << 2 << int(Qt::Key_Tab) << "after";
}

// Only arrow keys, clicks and code move the selection: a typed letter finds no row, and Tab or
// Shift+Tab, also in a cell's editor (which keeps its text), go on to the window's next control.
void tst_Listbox::keysLeaveTheSelectionWhereItIs()
{
    QFETCH(int, editedRow);
    QFETCH(int, key);
    QFETCH(QString, focus);
    // The window is on the stack and owns the buttons and the list as its children, so they are
    // destroyed with it.
    QWidget window;
    // Qt's Tab order follows the order in which the children are created, so these three must be
    // made as before, list, after.
    auto *before = new QPushButton(QStringLiteral("before"), &window);
    auto *list = new Listbox(&window);
    auto *after = new QPushButton(QStringLiteral("after"), &window);
    auto *layout = new QVBoxLayout(&window);
    // The casts give the braced list one element type, which the loop needs because the three
    // pointers differ in type.
    for (QWidget *w : {static_cast<QWidget *>(before), static_cast<QWidget *>(list), static_cast<QWidget *>(after)})
        layout->addWidget(w);
    fill(*list, 3);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowExposed(&window, 30000));

    // For a key sent to the list itself the middle row is selected, so a move up or down would
    // both be noticed.
    const int selected = editedRow >= 0 ? editedRow : 1;
    list->setListIndex(selected);
    list->setFocus();
    QWidget *target = list;
    if (editedRow >= 0) {
        list->setCellType(editedRow, 0, Listbox::TypeEditable);
        list->EditCell(editedRow, 0);
        QLineEdit *editor = openEditor(*list);
        QVERIFY(editor);
        editor->setText(QStringLiteral("typed"));
        target = editor;
    }
    // Tab moves on from the widget that has the focus, so the key must wait until the list or its
    // editor has received it.
    QTRY_COMPARE(QApplication::focusWidget(), target);
    QTest::keyClick(target, Qt::Key(key), key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);

    QCOMPARE(list->ListIndex(), selected);
    QCOMPARE(list->SelCount(), 1);
    // The names match the data's focus column. A name that is not in the map makes at() throw
    // instead of comparing with null.
    const std::map<QString, QWidget *> widgets = {{"before", before}, {"list", list}, {"after", after}};
    QTRY_COMPARE(QApplication::focusWidget(), widgets.at(focus));
    if (editedRow >= 0) {
        QTRY_VERIFY(!openEditor(*list));
        QCOMPARE(list->Cell(editedRow, 0), QStringLiteral("typed"));
    }
}

VEMMIT_TEST(tst_Listbox)
#include "tst_Listbox.moc"
