/*
 * Stands between the stored rows and the Qt view, telling the view of changes to them. Added rows
 * are stored at once but announced later: m_announced is the number of rows the view knows, and
 * rowCount reports that, not rows(). Appending queues one flush for a whole burst, while changes
 * that need both counts to agree flush first or reset the model. The functions that make a
 * column's texts live here, one slot a column, and are passed to the rows at each read or sort.
 */
#include "platform/ListboxModel.h"

#include <QMetaObject>

#include <algorithm>

ListboxModel::ListboxModel(QObject *parent) : QAbstractTableModel(parent), m_made(1) {}

int ListboxModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_announced;
}

int ListboxModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant ListboxModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_announced)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cell(index.row(), index.column());
    case Qt::AccessibleTextRole:
        return accessibleText ? accessibleText(index.row(), index.column()) : cell(index.row(), index.column());
    default:
        return {};
    }
}

Qt::ItemFlags ListboxModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (isEditable(index.row(), index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool ListboxModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !isEditable(index.row(), index.column()))
        return false;
    setCell(index.row(), index.column(), value.toString());
    return true;
}

void ListboxModel::setColumns(int count)
{
    count = std::max(1, count);
    if (count == m_columns && m_made.size() == static_cast<size_t>(count))
        return;
    // The waiting rows are announced first, as the reset leaves m_announced as it is.
    flush();
    beginResetModel();
    m_rows.setColumns(count);
    m_made.resize(static_cast<size_t>(count));
    m_columns = count;
    endResetModel();
}

void ListboxModel::appendRow(const QString &firstCell)
{
    m_rows.appendRowUtf8(firstCell.toUtf8());
    scheduleFlush();
}

void ListboxModel::appendRowUtf8(QByteArrayView firstCell)
{
    m_rows.appendRowUtf8(firstCell);
    scheduleFlush();
}

void ListboxModel::removeRowAt(int row)
{
    if (row < 0 || row >= rows())
        return;
    // The row may still be unannounced, and the view can only be told of the removal of a row it
    // knows.
    flush();
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeRows({row});
    m_announced = rows();
    endRemoveRows();
}

void ListboxModel::removeRows(const std::vector<int> &rows)
{
    // A single row goes through a row removal, which lets the view keep the selection on the other
    // rows; the reset below makes it drop the selection.
    if (rows.size() == 1) {
        removeRowAt(rows.front());
        return;
    }
    flush();
    beginResetModel();
    m_rows.removeRows(rows);
    m_announced = m_rows.rows();
    endResetModel();
}

void ListboxModel::clear()
{
    beginResetModel();
    m_rows.clear();
    m_announced = 0;
    endResetModel();
}

ListboxRows ListboxModel::takeRows()
{
    beginResetModel();
    ListboxRows rows(m_columns);
    std::swap(rows, m_rows);
    m_announced = 0;
    endResetModel();
    // Emptied only after the reset has ended, so the view is not kept waiting for it. The
    // functions set by setColumnText stay with the model.
    rows.clear();
    return rows;
}

void ListboxModel::setRows(ListboxRows rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    // The rows may have been built with another column count; the list's own count wins, as m_made
    // has one slot for each of its columns.
    m_rows.setColumns(m_columns);
    m_announced = m_rows.rows();
    m_flushQueued = false;
    endResetModel();
}

QString ListboxModel::cell(int row, int column) const
{
    // Checked here because made(column) indexes m_made before the rows can check anything.
    if (column < 0 || column >= m_columns)
        return {};
    return m_rows.cell(row, column, made(column));
}

void ListboxModel::setCell(int row, int column, const QString &text)
{
    setCellUtf8(row, column, text.toUtf8());
}

void ListboxModel::setCellUtf8(int row, int column, QByteArrayView text)
{
    if (row < 0 || row >= rows() || column < 0 || column >= m_columns)
        return;
    m_rows.setCellUtf8(row, column, text);
    cellChanged(row, column);
}

void ListboxModel::setCellNumber(int row, int column, double value)
{
    if (row < 0 || row >= rows() || column < 0 || column >= m_columns)
        return;
    m_rows.setCellNumber(row, column, value);
    cellChanged(row, column);
}

double ListboxModel::cellNumber(int row, int column) const
{
    if (column < 0 || column >= m_columns)
        return 0;
    return m_rows.cellNumber(row, column, made(column));
}

void ListboxModel::setColumnText(int column, std::function<QString(int row)> text)
{
    if (column < 0 || column >= m_columns)
        return;
    m_made[static_cast<size_t>(column)] = std::move(text);
    // Covers announced rows only: index() gives an invalid index for a row beyond rowCount.
    if (m_announced > 0)
        emit dataChanged(index(0, column), index(m_announced - 1, column));
}

void ListboxModel::cellChanged(int row, int column)
{
    // An unannounced row needs no signal, as the view reads it for the first time after the flush.
    if (row < m_announced) {
        const QModelIndex i = index(row, column);
        emit dataChanged(i, i);
    }
}

int ListboxModel::cellType(int row, int column) const
{
    return m_rows.cellType(row, column);
}

void ListboxModel::setCellType(int row, int column, int type)
{
    m_rows.setCellType(row, column, type);
}

bool ListboxModel::isEditable(int row, int column) const
{
    return cellType(row, column) == 3;
}

Picture *ListboxModel::picture(int row) const
{
    return m_rows.picture(row);
}

void ListboxModel::setPicture(int row, Picture *picture)
{
    if (row < 0 || row >= rows())
        return;
    m_rows.setPicture(row, picture);
    if (row < m_announced)
        emit dataChanged(index(row, 0), index(row, m_columns - 1));
}

void ListboxModel::sortOn(int column, bool numeric, bool ascending)
{
    if (column < 0 || column >= m_columns)
        return;
    // Rows the view has not been told of yet are sorted without telling it anything: a list
    // filled and sorted in one go costs the view nothing but the one insertion.
    const bool viewKnowsRows = m_announced > 0;
    // The view must know every row before the layout change starts, or the positions worked out
    // below would include rows it has no index for.
    if (viewKnowsRows) {
        flush();
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    const PlainArray<int> &order = m_rows.sortOn(column, numeric, ascending, made(column));
    const size_t n = order.size();

    if (!viewKnowsRows)
        return;
    // Turns the order round, from old row at each new place to new place of each old row: order 2,
    // 0, 1 gives newPosition 1, 2, 0.
    std::vector<int> newPosition(n);
    for (size_t i = 0; i < n; ++i)
        newPosition[static_cast<size_t>(order[i])] = static_cast<int>(i);
    // Keep the selection and the current row on the same rows.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &i : before)
        after.append(index(newPosition[static_cast<size_t>(i.row())], i.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ListboxModel::flush()
{
    // Cleared before the view is told, so that rows added by code reacting to the insertion can
    // queue a flush of their own.
    m_flushQueued = false;
    if (m_announced >= rows())
        return;
    // With 5 rows announced and 8 stored, this inserts rows 5 to 7. The count must change between
    // the begin and end calls, since rowCount reports it.
    beginInsertRows(QModelIndex(), m_announced, rows() - 1);
    m_announced = rows();
    endInsertRows();
}

void ListboxModel::scheduleFlush()
{
    if (m_flushQueued)
        return;
    // Later appends of the same burst find this set and queue nothing. If a direct flush comes
    // first, the queued one finds no new rows and returns.
    m_flushQueued = true;
    QMetaObject::invokeMethod(this, &ListboxModel::flush, Qt::QueuedConnection);
}
