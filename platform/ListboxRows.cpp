/*
 * Stores the list's rows column by column and sorts them. A column has an array of text references
 * into one shared byte pool, an array of numbers, or neither until something is written; an array
 * in use has one entry a row, and m_pictures has one for every row and so gives the row count.
 * Reading a cell tries its text, then its number, then the function that makes texts. Writing
 * appends to the pool and counts the replaced bytes as unused, and textRoom repacks the pool when
 * they pile up. Sorting works out an order first and then applies it to every array.
 */
#include "platform/ListboxRows.h"

#include "platform/Picture.h"
#include "platform/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <type_traits>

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
            // The test must come before the cut to char: U+0131, for one, would otherwise turn
            // into the digit 1.
            plain = (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || c == u'e' || c == u'E' || c == u'+';
            digits[i] = static_cast<char>(c);
        }
        double value = 0;
        if (plain) {
            const auto [end, error] = std::from_chars(digits, digits + length, value);
            // The whole text must be used up: "1-2" passes the character test but stops after the
            // 1, so it goes to Val, as does a leading plus sign, which from_chars refuses.
            if (error == std::errc() && end == digits + length)
                return value;
        }
    }
    return Val(text);
}

// Marks a row without a number in a column that has some. A NaN handed to setCellNumber therefore
// reads as nothing written.
constexpr double kNoNumber = std::numeric_limits<double>::quiet_NaN();

// Puts the rows of one column in their new order (row i takes the row that was at order[i]):
// gathered into the room given (at least 16 bytes a row), which reads the old rows in any order
// but writes in order, then copied back. Many times faster on a long list than moving them round
// the permutation's cycles. An unused (empty) column stays empty.
template <typename T> void permute(PlainArray<T> &values, const PlainArray<int> &order, void *room)
{
    // The room is an array of SortKey lent by sortOn, and values are moved as raw bytes, so a type
    // must fit its size and alignment and be copyable that way.
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= 16 && alignof(T) <= alignof(quint64));
    if (values.empty())
        return;
    const size_t n = order.size();
    T *sorted = static_cast<T *>(room);
    for (size_t i = 0; i < n; ++i)
        std::memcpy(static_cast<void *>(sorted + i), &values[static_cast<size_t>(order[i])], sizeof(T));
    std::memcpy(static_cast<void *>(values.data()), sorted, n * sizeof(T));
}

// The order-preserving bit pattern of a sort key: -0 as 0.
quint64 keyBits(double key)
{
    // Without this, -0 would sort just before 0 instead of tying with it and keeping row order.
    if (key == 0)
        key = 0;
    quint64 bits = 0;
    std::memcpy(&bits, &key, sizeof bits);
    // Makes unsigned order match number order. Positive numbers get the top bit, so 1.0 (3FF0...)
    // becomes BFF0...; negative ones are inverted, so -1.0 (BFF0...) becomes 400F... and -2.0
    // (C000...) becomes 3FFF..., below it.
    return (bits >> 63) ? ~bits : bits | (quint64(1) << 63);
}

} // namespace

ListboxRows::ListboxRows(int columns)
    : m_cells(static_cast<size_t>(std::max(1, columns))), m_columns(std::max(1, columns))
{
}

void ListboxRows::setColumns(int count)
{
    count = std::max(1, count);
    m_cells.resize(static_cast<size_t>(count));
    // Types lie row after row, so a new column count shifts them: going from 2 to 3 columns, the
    // first cell of row 1 moves from place 2 to 3. New columns get type 0.
    if (!m_types.empty()) {
        PlainArray<unsigned char> types;
        types.resize(m_pictures.size() * static_cast<size_t>(count), 0);
        for (int r = 0; r < rows(); ++r) {
            for (int c = 0; c < std::min(count, m_columns); ++c)
                types[static_cast<size_t>(r) * count + c] = m_types[static_cast<size_t>(r) * m_columns + c];
        }
        m_types = std::move(types);
    }
    m_columns = count;
}

void ListboxRows::appendRow()
{
    m_pictures.push_back(nullptr);
    for (Column &c : m_cells) {
        // Only arrays in use grow; an empty one stands for a column with nothing of that kind and
        // costs nothing a row.
        if (!c.texts.empty())
            c.texts.push_back(TextRef());
        if (!c.numbers.empty())
            c.numbers.push_back(kNoNumber);
    }
    if (!m_types.empty())
        m_types.resize(m_pictures.size() * static_cast<size_t>(m_columns), 0);
}

void ListboxRows::appendRowUtf8(QByteArrayView firstCell)
{
    appendRow();
    setCellUtf8(rows() - 1, 0, firstCell);
}

void ListboxRows::removeRows(std::vector<int> rows)
{
    // unique drops only neighbouring duplicates, and the walk below takes the removed rows in
    // ascending order, so sorting comes first.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(), [this](int r) { return r < 0 || r >= this->rows(); }),
               rows.end());
    if (rows.empty())
        return;
    // Each kept row moves down over the removed ones before it, in every array alike.
    const auto compact = [&rows](auto &values, size_t width) {
        if (values.empty())
            return;
        size_t to = 0;
        size_t next = 0; // the next removed row
        const size_t count = values.size() / width;
        // Removing rows 1 and 3 of 5 keeps row 0 in place, moves 2 to 1 and 4 to 2, and leaves a
        // size of 3.
        for (size_t from = 0; from < count; ++from) {
            if (next < rows.size() && from == static_cast<size_t>(rows[next])) {
                ++next;
                continue;
            }
            if (to != from)
                std::memmove(&values[to * width], &values[from * width], width * sizeof values[0]);
            ++to;
        }
        values.resize(to * width);
    };
    for (Column &c : m_cells) {
        // The removed texts' bytes stay in the pool and are counted as unused. This has to come
        // before compact, which overwrites their references.
        if (!c.texts.empty()) {
            for (int r : rows)
                c.unused += std::max(0, c.texts[static_cast<size_t>(r)].length);
        }
        compact(c.texts, 1);
        compact(c.numbers, 1);
    }
    compact(m_types, static_cast<size_t>(m_columns));
    compact(m_pictures, 1);
}

void ListboxRows::clear()
{
    for (Column &c : m_cells) {
        c.pool.clear();
        c.unused = 0;
        c.texts.clear();
        c.numbers.clear();
    }
    m_pictures.clear();
    m_types.clear();
    m_pictureWidth = 0;
}

QString ListboxRows::cell(int row, int column, const MadeText &made) const
{
    if (!inRange(row, column))
        return {};
    const Column &c = m_cells[static_cast<size_t>(column)];
    if (!c.texts.empty() && c.texts[static_cast<size_t>(row)].length >= 0) {
        const TextRef &t = c.texts[static_cast<size_t>(row)];
        // A written empty text reads as empty but not null, and does not fall through to the made
        // text; a cell with nothing written and no maker reads as null.
        return t.length == 0 ? QStringLiteral("") : QString::fromUtf8(c.pool.data() + t.start, t.length);
    }
    if (!c.numbers.empty() && !std::isnan(c.numbers[static_cast<size_t>(row)]))
        return Str(c.numbers[static_cast<size_t>(row)]);
    if (made)
        return made(row);
    return {};
}

// Gives the row fresh bytes at the end of the pool. The caller must fill them and set the length,
// which is still the old one or -1 here; the pointer holds only until the pool next changes.
char *ListboxRows::textRoom(Column &c, int row, qsizetype bytes)
{
    if (c.texts.empty())
        c.texts.resize(m_pictures.size());
    TextRef &t = c.texts[static_cast<size_t>(row)];
    if (t.length > 0)
        c.unused += t.length;
    // Replaced texts are dropped from the pool once they make up most of it.
    if (c.unused > 65536 && c.unused > static_cast<qint64>(c.pool.size() / 2)) {
        // Keeps the text being replaced out of the copy, as its bytes are already counted as
        // unused. With 200,000 bytes in the pool and 120,000 unused, the new pool takes exactly
        // the other 80,000.
        t.length = -1;
        PlainArray<char> pool;
        pool.reserve(c.pool.size() - static_cast<size_t>(c.unused));
        for (TextRef &other : c.texts) {
            if (other.length > 0) {
                const qint64 start = static_cast<qint64>(pool.size());
                pool.append(c.pool.data() + other.start, static_cast<size_t>(other.length));
                other.start = start;
            }
        }
        c.pool = std::move(pool);
        c.unused = 0;
    }
    const size_t needed = c.pool.size() + static_cast<size_t>(bytes);
    // Growing to at least double keeps the copying small over many appends: from a capacity of
    // 1,000, a need of 1,010 reserves 2,000.
    if (c.pool.capacity() < needed)
        c.pool.reserve(std::max(needed, 2 * c.pool.capacity()));
    t.start = static_cast<qint64>(c.pool.size());
    c.pool.resize(needed);
    return c.pool.data() + t.start;
}

void ListboxRows::setCellUtf8(int row, int column, QByteArrayView text)
{
    if (!inRange(row, column))
        return;
    Column &c = m_cells[static_cast<size_t>(column)];
    char *start = textRoom(c, row, text.size());
    if (!text.isEmpty())
        std::memcpy(start, text.data(), static_cast<size_t>(text.size()));
    c.texts[static_cast<size_t>(row)].length = static_cast<int>(text.size());
    // A cell holds a text or a number, not both: cellNumber looks at the number first and would go
    // on returning the old one.
    if (!c.numbers.empty())
        c.numbers[static_cast<size_t>(row)] = kNoNumber;
}

void ListboxRows::setCellNumber(int row, int column, double value)
{
    if (!inRange(row, column))
        return;
    Column &c = m_cells[static_cast<size_t>(column)];
    if (c.numbers.empty())
        c.numbers.resize(m_pictures.size(), kNoNumber);
    c.numbers[static_cast<size_t>(row)] = value;
    // The other way round, cell looks at the text first, so an old text would hide the new number.
    if (!c.texts.empty()) {
        TextRef &t = c.texts[static_cast<size_t>(row)];
        c.unused += std::max(0, t.length);
        t.length = -1;
    }
}

double ListboxRows::cellNumber(int row, int column, const MadeText &made) const
{
    if (!inRange(row, column))
        return 0;
    const Column &c = m_cells[static_cast<size_t>(column)];
    if (!c.numbers.empty() && !std::isnan(c.numbers[static_cast<size_t>(row)]))
        return c.numbers[static_cast<size_t>(row)];
    return sortNumber(cell(row, column, made));
}

int ListboxRows::cellType(int row, int column) const
{
    if (m_types.empty() || !inRange(row, column))
        return 0;
    return m_types[static_cast<size_t>(row) * m_columns + column];
}

void ListboxRows::setCellType(int row, int column, int type)
{
    if (!inRange(row, column))
        return;
    // The type array is made on the first call, one byte a cell; while it is empty, every cell has
    // type 0.
    if (m_types.empty())
        m_types.resize(m_pictures.size() * static_cast<size_t>(m_columns), 0);
    m_types[static_cast<size_t>(row) * m_columns + column] = static_cast<unsigned char>(std::clamp(type, 0, 255));
}

Picture *ListboxRows::picture(int row) const
{
    if (row < 0 || row >= rows())
        return nullptr;
    return m_pictures[static_cast<size_t>(row)];
}

void ListboxRows::setPicture(int row, Picture *picture)
{
    if (row < 0 || row >= rows())
        return;
    // Only the pointer is kept; clear and removeRows drop it without deleting the picture.
    m_pictures[static_cast<size_t>(row)] = picture;
    // This width only grows, even when a wide picture is replaced or its row removed; clear sets
    // it back to 0.
    if (picture)
        m_pictureWidth = std::max(m_pictureWidth, picture->Width());
}

// Returns, for each new place, the row that was there before, so the caller can move its own
// positions. The reference is to m_sortOrder, which the next sort overwrites.
const PlainArray<int> &ListboxRows::sortOn(int column, bool numeric, bool ascending, const MadeText &made)
{
    if (column < 0 || column >= m_columns) {
        m_sortOrder.resize(m_pictures.size());
        std::iota(m_sortOrder.begin(), m_sortOrder.end(), 0);
        return m_sortOrder;
    }
    const size_t n = m_pictures.size();
    PlainArray<int> &order = m_sortOrder;
    order.resize(n);
    if (numeric) {
        // The rows in order of their keys, ties in row order: an LSD radix sort of the keys' bit
        // patterns, 11 bits a pass, skipping the passes in which every key has the same digit
        // (the high bits of dates near each other). A key that is no number sorts first.
        PlainArray<SortKey> &a = m_sortKeys;
        PlainArray<SortKey> &b = m_sortSpare;
        a.resize(n);
        b.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const double key = cellNumber(static_cast<int>(i), column, made);
            const quint64 bits = keyBits(std::isnan(key) ? -std::numeric_limits<double>::infinity() : key);
            // Inverting the bits gives descending order while ties stay in row order: keys 5, 7, 5
            // come out as rows 1, 0, 2, where reversing an ascending result would give 1, 2, 0.
            a[i] = {ascending ? bits : ~bits, static_cast<int>(i)};
        }
        constexpr int kDigitBits = 11;
        constexpr size_t kDigits = size_t(1) << kDigitBits;
        // Six passes, at shifts 0 to 55, the last one on the 9 bits that remain.
        for (int shift = 0; shift < 64; shift += kDigitBits) {
            size_t counts[kDigits] = {};
            for (size_t i = 0; i < n; ++i)
                ++counts[(a[i].key >> shift) & (kDigits - 1)];
            if (n == 0 || counts[(a[0].key >> shift) & (kDigits - 1)] == n)
                continue;
            size_t total = 0;
            // Turns the counts into the first place of each digit: 3, 0, 2 becomes 0, 3, 3.
            for (size_t &c : counts) {
                const size_t here = c;
                c = total;
                total += here;
            }
            // Going through the rows from front to back keeps equal digits in the order of the
            // earlier passes, on which the whole sort rests.
            for (size_t i = 0; i < n; ++i)
                b[counts[(a[i].key >> shift) & (kDigits - 1)]++] = a[i];
            // The latest order is thus in a after every pass, however many were skipped.
            a.swap(b);
        }
        for (size_t i = 0; i < n; ++i)
            order[i] = a[i].row;
    } else {
        std::iota(order.begin(), order.end(), 0);
        // Each text is read once up front, since the comparisons would otherwise decode or make it
        // again and again.
        std::vector<QString> keys(n);
        for (size_t i = 0; i < n; ++i)
            keys[i] = cell(static_cast<int>(i), column, made);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const QString &ta = keys[static_cast<size_t>(a)];
            const QString &tb = keys[static_cast<size_t>(b)];
            // Descending swaps the arguments rather than negating the result, so equal texts still
            // compare as not less and keep their order.
            return ascending ? CompareText(ta, tb) < 0 : CompareText(tb, ta) < 0;
        });
    }

    // The sort's spare keys are free by now and serve as the room: no more fresh memory.
    m_sortSpare.resize(n);
    static_assert(sizeof(SortKey) >= 16);
    // Only the text references move; the bytes in the pool stay where they are.
    for (Column &c : m_cells) {
        permute(c.texts, order, m_sortSpare.data());
        permute(c.numbers, order, m_sortSpare.data());
    }
    permute(m_pictures, order, m_sortSpare.data());
    // A row's types are m_columns bytes wide, which can exceed the 16 bytes a row of the shared
    // room, so whole rows are copied into an array of their own.
    if (!m_types.empty()) {
        PlainArray<unsigned char> types;
        types.resize(m_types.size());
        for (size_t i = 0; i < n; ++i)
            std::copy_n(m_types.begin() + static_cast<std::ptrdiff_t>(order[i]) * m_columns, m_columns,
                        types.begin() + static_cast<std::ptrdiff_t>(i) * m_columns);
        m_types = std::move(types);
    }

    return order;
}
