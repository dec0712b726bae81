#pragma once

#include "platform/ListboxRows.h"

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
    int rows() const { return m_rows.rows(); }
    void appendRow(const QString &firstCell);
    void appendRowUtf8(QByteArrayView firstCell);
    void removeRowAt(int row);
    // Several rows in one go: the view is told once, not once a row.
    void removeRows(const std::vector<int> &rows);
    void clear();
    // Hands the rows over, emptied but with their room, and takes them back filled: a list
    // refreshed in one go is built aside (on any thread) and shown whole.
    ListboxRows takeRows();
    void setRows(ListboxRows rows);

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
    int pictureSlotWidth() const { return m_rows.pictureSlotWidth(); }

    // Stable sort on one column, as text or as the number the text starts with.
    void sortOn(int column, bool numeric, bool ascending);

    // Announces rows added since the last flush; runs by itself once control returns to the
    // event loop, and before anything that needs the view to know every row.
    void flush();

    // What assistive technology reads for a cell; the plain text when unset.
    std::function<QString(int row, int column)> accessibleText;

private:
    void scheduleFlush();
    void cellChanged(int row, int column);
    const ListboxRows::MadeText &made(int column) const { return m_made[static_cast<size_t>(column)]; }

    ListboxRows m_rows;
    std::vector<ListboxRows::MadeText> m_made;
    int m_columns = 1;
    int m_announced = 0;
    bool m_flushQueued = false;
};
