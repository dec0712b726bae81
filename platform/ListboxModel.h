#pragma once

#include "platform/PlainArray.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVector>

#include <functional>
#include <vector>

class Picture;

// The rows of a Listbox: texts, numbers and a picture per row, kept column by column so that
// filling 100,000 rows stays cheap. A column keeps only what is written to it: a text each, or a
// number each (read as its text), or nothing, when the host makes the column's texts as they are
// read. Rows added in a burst are announced to the view in one go (see flush).
class ListboxModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ListboxModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Only editable cells take text back from the in-place editor.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    void setColumns(int count);
    int columns() const { return m_columns; }

    // Every row, including those not yet announced to the view.
    int rows() const { return static_cast<int>(m_pictures.size()); }
    void appendRow(const QString &firstCell);
    void appendRowUtf8(QByteArrayView firstCell);
    void removeRowAt(int row);
    void clear();

    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);
    // The same, from text already in UTF-8 (as the database gives it).
    void setCellUtf8(int row, int column, QByteArrayView text);
    // A number kept as a number: the cell reads as its text (Str), and sorts on it.
    void setCellNumber(int row, int column, double value);
    // The cell's number, or the number its text starts with.
    double cellNumber(int row, int column) const;
    // Makes the texts of a column's cells that hold nothing written, when they are read.
    void setColumnText(int column, std::function<QString(int row)> text);
    // The framework's cell type of one cell (0 default, 1 normal, 3 editable).
    int cellType(int row, int column) const;
    void setCellType(int row, int column, int type);
    bool isEditable(int row, int column) const;
    Picture *picture(int row) const;
    void setPicture(int row, Picture *picture);
    // The widest row picture, so that every row's text starts at one x.
    int pictureSlotWidth() const { return m_pictureWidth; }

    // Stable sort on one column, as text or as the number the text starts with.
    void sortOn(int column, bool numeric, bool ascending);

    // Announces rows added since the last flush; runs by itself once control returns to the
    // event loop, and before anything that needs the view to know every row.
    void flush();

    // What assistive technology reads for a cell; the plain text when unset.
    std::function<QString(int row, int column)> accessibleText;

private:
    void scheduleFlush();
    // Where a row's text lies in its column's pool; length -1: no text written.
    struct TextRef {
        qint64 start = 0;
        int length = -1;
    };
    struct Column {
        // The texts of all rows as UTF-8, one after the other: a long list costs one growing
        // block, not one allocation a row. A text replaced stays in the pool until it is tidied.
        QByteArray pool;
        qint64 unused = 0;
        PlainArray<TextRef> texts;  // one a row once a text is written
        PlainArray<double> numbers; // one a row once a number is written; NaN: none
        std::function<QString(int row)> made;
    };
    void cellChanged(int row, int column);
    void addRow();
    // Makes room for a text of up to `bytes` bytes in the row's place; returns where to write.
    char *textRoom(Column &c, int row, qsizetype bytes);

    std::vector<Column> m_cells;
    PlainArray<Picture *> m_pictures;
    // One type a cell, laid out like m_cells; empty until a cell gets a type, so plain lists
    // pay nothing for it.
    PlainArray<unsigned char> m_types;
    // Working room of the sort, kept for the next one: a list refreshed again is sorted in memory
    // that is already the process's, without faulting in fresh pages each time.
    struct SortKey {
        quint64 key;
        int row;
    };
    std::vector<SortKey> m_sortKeys;
    std::vector<SortKey> m_sortSpare;
    std::vector<int> m_sortOrder;
    int m_columns = 1;
    int m_announced = 0;
    int m_pictureWidth = 0;
    bool m_flushQueued = false;
};
