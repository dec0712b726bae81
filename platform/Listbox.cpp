/*
 * Presents a ListboxModel as a table whose rows are selected whole, with optional handlers for
 * painting, clicks and keys. Cell access goes to the model, and column widths are worked out again
 * from one stored string when the string, the column count or the view's geometry changes.
 * Removing rows, sorting and the view's own press and key handling come after flushSelection,
 * while replacing or clearing the rows discards the pending selection. Presses and keys are
 * offered to the handlers first, and a handler that returns true keeps them from QTableView.
 */
#include "platform/Listbox.h"

#include "platform/Graphics.h"
#include "platform/KeyText.h"
#include "platform/Keyboard.h"
#include "platform/ListboxDelegate.h"
#include "platform/ListboxModel.h"
#include "platform/Picture.h"
#include "platform/Text.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <vector>

Listbox::Listbox(QWidget *parent) : QTableView(parent), m_model(new ListboxModel(this))
{
    setModel(m_model);
    setItemDelegate(new ListboxDelegate(this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The header's default minimum would otherwise widen narrow columns beyond the width asked
    // for.
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(m_rowHeight);
    setShowGrid(false);
    setWordWrap(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCornerButtonEnabled(false);
    // Tab and Shift+Tab move between the window's controls; only arrow keys, clicks and code move
    // the selection.
    setTabKeyNavigation(false);
    m_numericColumns.resize(1);

    // This needs the selection model that setModel created above; a later setModel would bring a
    // new one without this connection.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (Change)
            Change();
    });
}

void Listbox::setColumnCount(int count)
{
    m_model->setColumns(count);
    // Sized from the model's count, not from the argument, so the flags match ColumnCount. The
    // widths come last because they are shared out over the new count.
    m_numericColumns.resize(m_model->columns());
    applyColumnWidths();
}

int Listbox::ColumnCount() const
{
    return m_model->columns();
}

void Listbox::setColumnWidths(const QString &widths)
{
    m_columnWidths = widths;
    applyColumnWidths();
}

void Listbox::setDefaultRowHeight(int height)
{
    // The floor of 1 also keeps the loop in paintEvent moving, as it steps down by this height.
    m_rowHeight = std::max(1, height);
    verticalHeader()->setDefaultSectionSize(m_rowHeight);
}

void Listbox::setTextFont(const QString &family)
{
    QFont f = font();
    f.setFamily(family);
    setFont(f);
}

void Listbox::setTextSize(int size)
{
    QFont f = font();
    // A size of 0 or less keeps the present size; it does not bring back a default.
    if (size > 0)
        f.setPixelSize(size);
    setFont(f);
}

void Listbox::setMultipleSelection(bool multiple)
{
    setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void Listbox::setColumnSortsAsNumber(int column, bool numeric)
{
    // A column out of range is ignored, so the column count has to be set before the flags of its
    // columns.
    if (column >= 0 && column < m_numericColumns.size())
        m_numericColumns[column] = numeric;
}

void Listbox::AddRow(const QString &text)
{
    m_model->appendRow(text);
}

void Listbox::AddRowUtf8(QByteArrayView text)
{
    m_model->appendRowUtf8(text);
}

void Listbox::setCellUtf8(int row, int column, QByteArrayView text)
{
    m_model->setCellUtf8(row, column, text);
}

void Listbox::RemoveRow(int row)
{
    // Flushed before the removal, because the rows below the removed one then take new numbers.
    flushSelection();
    m_model->removeRowAt(row);
}

void Listbox::RemoveRows(const std::vector<int> &rows)
{
    flushSelection();
    m_model->removeRows(rows);
}

void Listbox::DeleteAllRows()
{
    // Dropped, not flushed: the rows it refers to are about to go.
    m_pendingSelection.clear();
    m_model->clear();
}

ListboxRows Listbox::takeRows()
{
    m_pendingSelection.clear();
    return m_model->takeRows();
}

void Listbox::setRows(ListboxRows rows)
{
    // A selection pending for the old rows must not land on the new ones that take their numbers.
    m_pendingSelection.clear();
    m_model->setRows(std::move(rows));
}

int Listbox::ListCount() const
{
    return m_model->rows();
}

QString Listbox::Cell(int row, int column) const
{
    return m_model->cell(row, column);
}

void Listbox::setCell(int row, int column, const QString &text)
{
    m_model->setCell(row, column, text);
}

void Listbox::setCellNumber(int row, int column, double value)
{
    m_model->setCellNumber(row, column, value);
}

double Listbox::CellNumber(int row, int column) const
{
    return m_model->cellNumber(row, column);
}

void Listbox::setColumnText(int column, std::function<QString(int)> text)
{
    m_model->setColumnText(column, std::move(text));
}

int Listbox::CellType(int row, int column) const
{
    return m_model->cellType(row, column);
}

void Listbox::setCellType(int row, int column, int type)
{
    m_model->setCellType(row, column, type);
}

void Listbox::EditCell(int row, int column)
{
    // Has the model flush first, so that the index taken below belongs to a row the view has been
    // told about.
    ensureAnnounced();
    if (!m_model->isEditable(row, column))
        return;
    // The view opens one editor at a time: an open one is finished as if the focus had left it.
    if (m_editor) {
        QWidget *editor = m_editor;
        // Cleared before the commit, so that code set off by committing or closing does not take
        // the old editor for an open one.
        m_editor = nullptr;
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    const QModelIndex i = m_model->index(row, column);
    scrollTo(i);
    edit(i);
}

QModelIndex Listbox::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    // Rows are selected whole: Home and End go to the first and the last row, not along the
    // row's columns.
    if ((cursorAction == MoveHome || cursorAction == MoveEnd) && ListCount() > 0) {
        // Starts from the current column, or 0 without one, and passes over hidden columns: with
        // column 0 hidden and no current cell, the result is in column 1 if that is shown.
        int column = currentIndex().isValid() ? currentIndex().column() : 0;
        while (column < ColumnCount() - 1 && isColumnHidden(column))
            ++column;
        return m_model->index(cursorAction == MoveHome ? 0 : ListCount() - 1, column);
    }
    return QTableView::moveCursor(cursorAction, modifiers);
}

void Listbox::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Tab or Shift+Tab in a cell's editor ends the edit, text kept, and goes on to the window's
    // next or previous control, as it does from the list; the selection stays on its row.
    const bool next = hint == QAbstractItemDelegate::EditNextItem;
    const bool previous = hint == QAbstractItemDelegate::EditPreviousItem;
    // The base class would answer a next or previous hint by editing another cell, so it gets
    // NoHint. The focus moves only after the editor is closed.
    QTableView::closeEditor(editor, next || previous ? QAbstractItemDelegate::NoHint : hint);
    if (next || previous)
        focusNextPrevChild(next);
}

Picture *Listbox::RowPicture(int row) const
{
    return m_model->picture(row);
}

void Listbox::setRowPicture(int row, Picture *picture)
{
    m_model->setPicture(row, picture);
}

void Listbox::ensureAnnounced() const
{
    m_model->flush();
}

void Listbox::Sort()
{
    // Without a valid sorted column, for instance after the column count has shrunk below it,
    // nothing is sorted.
    if (m_sortedColumn < 0 || m_sortedColumn >= ColumnCount())
        return;
    flushSelection();
    m_model->sortOn(m_sortedColumn, m_numericColumns.value(m_sortedColumn), true);
}

void Listbox::setCellAccessibleText(std::function<QString(int, int)> text)
{
    m_model->accessibleText = std::move(text);
}

int Listbox::textStart(int column) const
{
    // Only column 0 leaves room for a picture: with a slot 16 wide its text starts at 4 + 16 + 4 =
    // 24, and that of other columns at 4.
    if (column != 0 || m_model->pictureSlotWidth() == 0)
        return 4;
    return 4 + m_model->pictureSlotWidth() + 4;
}

bool Listbox::event(QEvent *event)
{
    // Select-all typed in the list belongs to the list, not to a menu's key equivalent.
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent *>(event)->matches(QKeySequence::SelectAll)) {
        // Accepting the override makes Qt deliver the keys as an ordinary key press instead of
        // triggering a shortcut.
        event->accept();
        return true;
    }
    return QTableView::event(event);
}

void Listbox::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    applyColumnWidths();
}

void Listbox::updateGeometries()
{
    QTableView::updateGeometries();
    // The vertical scroll bar coming or going changes the width the columns share.
    applyColumnWidths();
}

// Shares out the viewport's width: an empty or absent part takes an equal share of the whole, a
// part ending in % that percentage, and another part its number in pixels. If the last shown
// column is a percentage, it takes whatever is left. With 200 pixels and two columns, "50,25%"
// first gives 50 and 50, then the second grows by 100 to 150.
void Listbox::applyColumnWidths()
{
    // Setting widths or hiding columns can lead back here through updateGeometries; the flag stops
    // that recursion.
    if (m_applyingWidths)
        return;
    m_applyingWidths = true;
    const QStringList parts = m_columnWidths.split(QLatin1Char(','));
    const int total = viewport()->width();
    int used = 0;
    int lastShown = -1;
    const int columns = ColumnCount();
    std::vector<int> widths(static_cast<size_t>(columns), 0);
    for (int c = 0; c < columns; ++c) {
        const QString part = c < parts.size() ? parts[c].trimmed() : QString();
        int w = 0;
        if (part.isEmpty())
            w = columns > 0 ? total / columns : 0;
        else if (part.endsWith(QLatin1Char('%')))
            w = ToInteger(total * Val(part) / 100.0);
        else
            w = ToInteger(Val(part));
        // Negative widths count as 0, so they neither reduce the used total nor show a column.
        widths[static_cast<size_t>(c)] = std::max(0, w);
        used += widths[static_cast<size_t>(c)];
        if (w > 0)
            lastShown = c;
    }
    // Percentages rounded down would leave a gap at the right edge.
    if (lastShown >= 0 && used < total && parts.value(lastShown).trimmed().endsWith(QLatin1Char('%')))
        widths[static_cast<size_t>(lastShown)] += total - used;
    for (int c = 0; c < columns; ++c) {
        const int w = widths[static_cast<size_t>(c)];
        // A width of 0 hides the column, and the hidden state is what moveCursor and paintEvent
        // test.
        setColumnHidden(c, w == 0);
        if (w > 0 && columnWidth(c) != w)
            setColumnWidth(c, w);
    }
    m_applyingWidths = false;
}

void Listbox::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    if (!CellBackgroundPaint)
        return;
    // The empty space below the last row is painted as further rows, so stripes go on.
    const int rows = m_model->rowCount();
    // The bottom edge of the last row in viewport coordinates, or the top of the viewport when the
    // list is empty.
    int y = rows > 0 ? rowViewportPosition(rows - 1) + rowHeight(rows - 1) : 0;
    if (rows > 0 && rowViewportPosition(rows - 1) < 0 && y <= 0)
        return;
    QPainter painter(viewport());
    // Three rows of 20 in a viewport 110 high, not scrolled, leave fillers 3, 4 and 5 at 60, 80
    // and 100. These numbers lie past the last row, so the handler must not expect cells behind
    // them.
    for (int row = rows; y < viewport()->height(); ++row, y += m_rowHeight) {
        for (int c = 0; c < ColumnCount(); ++c) {
            if (isColumnHidden(c))
                continue;
            const QRect cell(columnViewportPosition(c), y, columnWidth(c), m_rowHeight);
            painter.save();
            painter.setClipRect(cell);
            // Moves the origin so that the handler draws from 0,0 in its cell; the restore below
            // undoes both this and the clip before the next cell.
            painter.translate(cell.topLeft());
            Graphics g(&painter, cell.width(), cell.height(), font());
            CellBackgroundPaint(g, row, c);
            painter.restore();
        }
    }
}

void Listbox::mousePressEvent(QMouseEvent *event)
{
    // Set only while MouseDown runs; it is false again by the time CellClick is called.
    m_contextualClick = event->button() == Qt::RightButton;
    bool handled = false;
    if (MouseDown) {
        // The event's position counts from the viewport, while the handler gets it from the list's
        // own top left.
        const QPoint p = event->position().toPoint() + viewport()->pos();
        handled = MouseDown(p.x(), p.y());
    }
    m_contextualClick = false;
    // Looked up after MouseDown has run, since that handler may have changed the rows.
    const QModelIndex clicked = indexAt(event->position().toPoint());
    if (!handled && CellClick && event->button() == Qt::LeftButton && clicked.isValid()) {
        const QRect cell = visualRect(clicked);
        // CellClick gets the position within the clicked cell, not within the list.
        const QPoint p = event->position().toPoint() - cell.topLeft();
        handled = CellClick(clicked.row(), clicked.column(), p.x(), p.y());
    }
    if (handled)
        return;
    flushSelection();
    QTableView::mousePressEvent(event);
    // The view leaves the selection alone when the click lands on a cell whose editor the
    // CellClick handler has just opened; the click selects that row all the same.
    if (clicked.isValid() && state() == EditingState && !Selected(clicked.row()) && event->button() == Qt::LeftButton)
        selectionModel()->setCurrentIndex(clicked, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void Listbox::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The view handles the double click first, so DoubleClick runs after that and cannot hold it
    // back.
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && DoubleClick)
        DoubleClick();
}

void Listbox::keyPressEvent(QKeyEvent *event)
{
    // A modifier pressed alone is no key for the framework.
    const QString key = KeyText(event);
    // Lives to the end of the method, so KeyDown and also a Change handler set off by the view's
    // own key handling see this event's modifiers.
    const Keyboard::EventScope keyboard(event->modifiers());
    if (KeyDown && !key.isEmpty() && KeyDown(key))
        return;
    // Reached as well by keys without text, which skip KeyDown but still go to the view.
    flushSelection();
    QTableView::keyPressEvent(event);
}
