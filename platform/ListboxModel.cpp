#include "platform/ListboxModel.h"

#include "platform/Picture.h"
#include "platform/Text.h"

#include <QMetaObject>

#include <algorithm>
#include <charconv>
#include <numeric>

namespace {

// The number a text starts with, as Val reads it; a plain decimal number (the usual sort key)
// takes a fast path, as Val and QString::toDouble cost a microsecond each.
double sortNumber(const QString &text)
{
    char digits[40];
    const qsizetype length = text.size();
    if (length > 0 && length < qsizetype(sizeof digits)) {
        bool plain = true;
        for (qsizetype i = 0; i < length && plain; ++i) {
            const char16_t c = text[i].unicode();
            plain = (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || c == u'e' || c == u'E' || c == u'+';
            digits[i] = static_cast<char>(c);
        }
        double value = 0;
        if (plain) {
            const auto [end, error] = std::from_chars(digits, digits + length, value);
            if (error == std::errc() && end == digits + length)
                return value;
        }
    }
    return Val(text);
}

} // namespace

ListboxModel::ListboxModel(QObject *parent) : QAbstractTableModel(parent) {}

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
    if (count == m_columns)
        return;
    flush();
    beginResetModel();
    std::vector<QString> cells(m_pictures.size() * static_cast<size_t>(count));
    for (int r = 0; r < rows(); ++r) {
        for (int c = 0; c < std::min(count, m_columns); ++c)
            cells[static_cast<size_t>(r) * count + c] = std::move(at(r, c));
    }
    if (!m_types.empty()) {
        std::vector<unsigned char> types(m_pictures.size() * static_cast<size_t>(count), 0);
        for (int r = 0; r < rows(); ++r) {
            for (int c = 0; c < std::min(count, m_columns); ++c)
                types[static_cast<size_t>(r) * count + c] = m_types[static_cast<size_t>(r) * m_columns + c];
        }
        m_types = std::move(types);
    }
    m_cells = std::move(cells);
    m_columns = count;
    endResetModel();
}

void ListboxModel::appendRow(const QString &firstCell)
{
    m_cells.resize(m_cells.size() + static_cast<size_t>(m_columns));
    m_pictures.push_back(nullptr);
    if (!m_types.empty())
        m_types.resize(m_cells.size(), 0);
    at(rows() - 1, 0) = firstCell;
    scheduleFlush();
}

void ListboxModel::removeRowAt(int row)
{
    if (row < 0 || row >= rows())
        return;
    flush();
    beginRemoveRows(QModelIndex(), row, row);
    const auto first = m_cells.begin() + static_cast<std::ptrdiff_t>(row) * m_columns;
    m_cells.erase(first, first + m_columns);
    if (!m_types.empty()) {
        const auto firstType = m_types.begin() + static_cast<std::ptrdiff_t>(row) * m_columns;
        m_types.erase(firstType, firstType + m_columns);
    }
    m_pictures.erase(m_pictures.begin() + row);
    m_announced = rows();
    endRemoveRows();
}

void ListboxModel::clear()
{
    beginResetModel();
    m_cells.clear();
    m_pictures.clear();
    m_types.clear();
    m_announced = 0;
    m_pictureWidth = 0;
    endResetModel();
}

QString ListboxModel::cell(int row, int column) const
{
    if (row < 0 || row >= rows() || column < 0 || column >= m_columns)
        return {};
    return at(row, column);
}

void ListboxModel::setCell(int row, int column, const QString &text)
{
    if (row < 0 || row >= rows() || column < 0 || column >= m_columns)
        return;
    at(row, column) = text;
    if (row < m_announced) {
        const QModelIndex i = index(row, column);
        emit dataChanged(i, i);
    }
}

int ListboxModel::cellType(int row, int column) const
{
    if (m_types.empty() || row < 0 || row >= rows() || column < 0 || column >= m_columns)
        return 0;
    return m_types[static_cast<size_t>(row) * m_columns + column];
}

void ListboxModel::setCellType(int row, int column, int type)
{
    if (row < 0 || row >= rows() || column < 0 || column >= m_columns)
        return;
    if (m_types.empty())
        m_types.resize(m_cells.size(), 0);
    m_types[static_cast<size_t>(row) * m_columns + column] = static_cast<unsigned char>(std::clamp(type, 0, 255));
}

bool ListboxModel::isEditable(int row, int column) const
{
    return cellType(row, column) == 3;
}

Picture *ListboxModel::picture(int row) const
{
    if (row < 0 || row >= rows())
        return nullptr;
    return m_pictures[static_cast<size_t>(row)];
}

void ListboxModel::setPicture(int row, Picture *picture)
{
    if (row < 0 || row >= rows())
        return;
    m_pictures[static_cast<size_t>(row)] = picture;
    if (picture)
        m_pictureWidth = std::max(m_pictureWidth, picture->Width());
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
    if (viewKnowsRows) {
        flush();
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    const size_t n = m_pictures.size();
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    if (numeric) {
        std::vector<double> keys(n);
        for (size_t i = 0; i < n; ++i)
            keys[i] = sortNumber(at(static_cast<int>(i), column));
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return ascending ? keys[static_cast<size_t>(a)] < keys[static_cast<size_t>(b)]
                             : keys[static_cast<size_t>(b)] < keys[static_cast<size_t>(a)];
        });
    } else {
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const QString &ta = at(a, column);
            const QString &tb = at(b, column);
            return ascending ? CompareText(ta, tb) < 0 : CompareText(tb, ta) < 0;
        });
    }

    std::vector<QString> cells(m_cells.size());
    std::vector<unsigned char> types(m_types.size());
    std::vector<Picture *> pictures(n);
    std::vector<int> newPosition(n);
    for (size_t i = 0; i < n; ++i) {
        const int from = order[i];
        for (int c = 0; c < m_columns; ++c)
            cells[i * static_cast<size_t>(m_columns) + c] = std::move(at(from, c));
        if (!m_types.empty()) {
            for (int c = 0; c < m_columns; ++c)
                types[i * static_cast<size_t>(m_columns) + c] = m_types[static_cast<size_t>(from) * m_columns + c];
        }
        pictures[i] = m_pictures[static_cast<size_t>(from)];
        newPosition[static_cast<size_t>(from)] = static_cast<int>(i);
    }
    m_cells = std::move(cells);
    m_types = std::move(types);
    m_pictures = std::move(pictures);

    if (!viewKnowsRows)
        return;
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
    m_flushQueued = false;
    if (m_announced >= rows())
        return;
    beginInsertRows(QModelIndex(), m_announced, rows() - 1);
    m_announced = rows();
    endInsertRows();
}

void ListboxModel::scheduleFlush()
{
    if (m_flushQueued)
        return;
    m_flushQueued = true;
    QMetaObject::invokeMethod(this, &ListboxModel::flush, Qt::QueuedConnection);
}
