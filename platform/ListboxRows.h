#pragma once

#include "platform/PlainArray.h"

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <vector>

class Picture;

// The rows of a list: texts, numbers, a picture and cell types, kept column by column so that
// 100,000 rows stay cheap to fill. A plain value tied to no window and no thread: rows can be
// built anywhere (a reading thread, say) and handed to a Listbox whole. A column keeps only
// what is written to it: a text each, or a number each (read as its text), or nothing, when the
// list makes the column's texts as they are read (the `made` texts below).
class ListboxRows {
public:
    // Makes a cell's text that holds nothing written; empty: such a cell reads as no text.
    using MadeText = std::function<QString(int row)>;

    explicit ListboxRows(int columns = 1);

    int rows() const { return static_cast<int>(m_pictures.size()); }
    int columns() const { return m_columns; }
    // Keeps the rows; cell types of the columns that stay keep their values.
    void setColumns(int count);

    void appendRow();
    void appendRowUtf8(QByteArrayView firstCell);
    // Removes the rows given (in any order; repeats and rows out of range count for nothing) in
    // one pass, however many there are.
    void removeRows(std::vector<int> rows);
    // No rows; the room stays, as a list is usually filled again at once to about the same length.
    void clear();

    // A cell's text: the text written, the number written (as Str writes it), or else made.
    QString cell(int row, int column, const MadeText &made = {}) const;
    void setCellUtf8(int row, int column, QByteArrayView text);
    // A number kept as a number: the cell reads as its text and sorts on it.
    void setCellNumber(int row, int column, double value);
    // The cell's number, or the number its text starts with.
    double cellNumber(int row, int column, const MadeText &made = {}) const;

    // The framework's cell type of one cell (0 default, 1 normal, 3 editable).
    int cellType(int row, int column) const;
    void setCellType(int row, int column, int type);

    Picture *picture(int row) const;
    void setPicture(int row, Picture *picture);
    // The widest row picture, so that every row's text starts at one x.
    int pictureSlotWidth() const { return m_pictureWidth; }

    // Stable sort on one column, as text or as the number the text starts with. Returns the
    // order: row i now is the row that was at order[i].
    const PlainArray<int> &sortOn(int column, bool numeric, bool ascending, const MadeText &made = {});

private:
    // Where a row's text lies in its column's pool; length -1: no text written.
    struct TextRef {
        qint64 start = 0;
        int length = -1;
    };
    struct Column {
        // The texts of all rows as UTF-8, one after the other: a long list costs one growing
        // block, not one allocation a row. A text replaced stays in the pool until it is tidied.
        PlainArray<char> pool;
        qint64 unused = 0;
        PlainArray<TextRef> texts;  // one a row once a text is written
        PlainArray<double> numbers; // one a row once a number is written; NaN: none
    };
    bool inRange(int row, int column) const { return row >= 0 && row < rows() && column >= 0 && column < m_columns; }
    // Makes room for a text of up to `bytes` bytes in the row's place; returns where to write.
    char *textRoom(Column &c, int row, qsizetype bytes);

    std::vector<Column> m_cells;
    PlainArray<Picture *> m_pictures;
    // One type a cell, laid out like m_cells; empty until a cell gets a type, so plain lists
    // pay nothing for it.
    PlainArray<unsigned char> m_types;
    int m_columns = 1;
    int m_pictureWidth = 0;
    // Working room of the sort, kept for the next one: a list refreshed again is sorted in memory
    // that is already the process's, without faulting in fresh pages each time.
    struct SortKey {
        quint64 key;
        int row;
    };
    PlainArray<SortKey> m_sortKeys;
    PlainArray<SortKey> m_sortSpare;
    PlainArray<int> m_sortOrder;
};
