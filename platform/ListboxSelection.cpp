// The list's selection and scrolling: the rows selected, set from code or by the user, and the
// first visible row.
#include "platform/Listbox.h"

#include "platform/ListboxModel.h"

#include <QScrollBar>

#include <algorithm>
#include <vector>

// Selections set from code wait here and reach the selection model in one go: selecting rows
// one by one through the model costs time in proportion to the rows already selected.
void Listbox::flushSelection() const
{
    // Cleared even when nothing is pending, so that the next setSelected queues a flush again.
    m_selectionFlushQueued = false;
    if (m_pendingSelection.empty())
        return;
    std::vector<std::pair<int, bool>> changes(m_pendingSelection.begin(), m_pendingSelection.end());
    // Emptied before the model is touched: a handler of its selection signals may call ListIndex
    // or SelCount, which flush again and must find nothing left to apply.
    m_pendingSelection.clear();
    std::sort(changes.begin(), changes.end());
    QItemSelection on;
    QItemSelection off;
    const int lastColumn = m_model->columns() - 1;
    // Joins neighbouring rows with the same state into one range: 3, 4 and 5 on, 6 off, 8 on
    // become 3-5 and 8 to select and 6 to deselect.
    for (size_t i = 0; i < changes.size();) {
        size_t j = i;
        while (j + 1 < changes.size() && changes[j + 1].first == changes[j].first + 1 &&
               changes[j + 1].second == changes[i].second)
            ++j;
        QItemSelection &into = changes[i].second ? on : off;
        into.select(m_model->index(changes[i].first, 0), m_model->index(changes[j].first, lastColumn));
        i = j + 1;
    }
    QItemSelectionModel *model = selectionModel();
    // A list without a current row gets one here; NoUpdate keeps this from changing the selection
    // itself.
    if (!on.isEmpty() && !model->currentIndex().isValid())
        model->setCurrentIndex(on.first().topLeft(), QItemSelectionModel::NoUpdate);
    if (!off.isEmpty())
        model->select(off, QItemSelectionModel::Deselect);
    if (!on.isEmpty())
        model->select(on, QItemSelectionModel::Select);
}

int Listbox::ListIndex() const
{
    ensureAnnounced();
    flushSelection();
    // Ranges come in no set row order, so the smallest top is sought; -1 stays when nothing is
    // selected.
    int lowest = -1;
    for (const QItemSelectionRange &r : selectionModel()->selection()) {
        if (lowest < 0 || r.top() < lowest)
            lowest = r.top();
    }
    return lowest;
}

void Listbox::setListIndex(int row)
{
    ensureAnnounced();
    // The new selection replaces everything, so changes still waiting are dropped; a later flush
    // would add them on top.
    m_pendingSelection.clear();
    if (row < 0 || row >= ListCount()) {
        selectionModel()->clearSelection();
        return;
    }
    const QModelIndex i = m_model->index(row, 0);
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int Listbox::SelCount() const
{
    ensureAnnounced();
    flushSelection();
    // Ranges may overlap: count each row once.
    std::vector<std::pair<int, int>> spans;
    for (const QItemSelectionRange &r : selectionModel()->selection())
        spans.emplace_back(r.top(), r.bottom());
    std::sort(spans.begin(), spans.end());
    int count = 0;
    // Last row counted so far. Spans 2-5 and 4-7: the first adds 4, the second starts at 6 and
    // adds 2, giving 6.
    int covered = -1;
    for (const auto &[top, bottom] : spans) {
        const int from = std::max(top, covered + 1);
        if (bottom >= from)
            count += bottom - from + 1;
        covered = std::max(covered, bottom);
    }
    return count;
}

bool Listbox::Selected(int row) const
{
    ensureAnnounced();
    if (row < 0 || row >= ListCount())
        return false;
    // A waiting change outranks the model, so a row just set reads back correctly without a flush.
    if (const auto pending = m_pendingSelection.find(row); pending != m_pendingSelection.end())
        return pending->second;
    return selectionModel()->isSelected(m_model->index(row, 0));
}

void Listbox::setSelected(int row, bool selected)
{
    ensureAnnounced();
    if (row < 0 || row >= ListCount() || Selected(row) == selected)
        return;
    // Goes through at once, since setListIndex also deselects the row selected before.
    if (selected && selectionMode() == QAbstractItemView::SingleSelection) {
        setListIndex(row);
        return;
    }
    m_pendingSelection[row] = selected;
    // One queued call serves all changes made before the event loop runs it.
    if (!m_selectionFlushQueued) {
        m_selectionFlushQueued = true;
        QMetaObject::invokeMethod(this, &Listbox::flushSelection, Qt::QueuedConnection);
    }
}

int Listbox::RowFromXY(int x, int y) const
{
    ensureAnnounced();
    // From the list's coordinates to the viewport's; points outside the viewport give -1.
    const QPoint p = QPoint(x, y) - viewport()->pos();
    if (!viewport()->rect().contains(p))
        return -1;
    return rowAt(p.y());
}

int Listbox::ScrollPosition() const
{
    return verticalScrollBar()->value();
}

void Listbox::setScrollPosition(int row)
{
    ensureAnnounced();
    // The scroll range may not be worked out yet (a hidden window, rows just added).
    updateGeometries();
    // Negative rows become 0; the scroll bar itself limits values past its end.
    verticalScrollBar()->setValue(std::max(0, row));
}
