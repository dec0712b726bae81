#pragma once

#include "platform/ListboxRows.h"

#include <QPointer>
#include <QString>
#include <QTableView>
#include <QVector>

#include <functional>
#include <unordered_map>

class Graphics;
class ListboxModel;
class Picture;

// The framework's list box over a QTableView: rows of texts with an optional picture each, no
// heading, fixed row height, rows selected whole. ListIndex is the lowest selected row (-1 if
// none). Painting goes through the host's cell hooks, which get a Graphics covering the cell.
class Listbox : public QTableView {
    Q_OBJECT
public:
    explicit Listbox(QWidget *parent = nullptr);

    // Design values.
    void setColumnCount(int count);
    int ColumnCount() const;
    // Comma-separated widths: "50%" of the list's width, "0" (hidden), or pixels.
    void setColumnWidths(const QString &widths);
    QString ColumnWidths() const { return m_columnWidths; }
    void setDefaultRowHeight(int height);
    int DefaultRowHeight() const { return m_rowHeight; }
    void setTextFont(const QString &family);
    // In pixels (the framework's points at 72 dpi).
    void setTextSize(int size);
    // SelectionType 1: several rows may be selected at once.
    void setMultipleSelection(bool multiple);
    // Sort that column on the number its texts start with, not on the texts.
    void setColumnSortsAsNumber(int column, bool numeric);

    // Rows.
    void AddRow(const QString &text);
    // The same, from text already in UTF-8 (as the database gives it), with no QString made.
    void AddRowUtf8(QByteArrayView text);
    void RemoveRow(int row);
    // Several rows at once, in any order: as fast for 10,000 rows as for a few.
    void RemoveRows(const std::vector<int> &rows);
    void DeleteAllRows();
    // A refresh in one go: the rows taken out (the list is left empty, the room goes with
    // them), filled aside, on any thread, and put back whole.
    ListboxRows takeRows();
    void setRows(ListboxRows rows);
    int ListCount() const;
    int LastIndex() const { return ListCount() - 1; }
    QString Cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);
    void setCellUtf8(int row, int column, QByteArrayView text);
    // Keeps a number in a cell as a number: it reads as its text (Str) and sorts on its value,
    // with no text kept for it.
    void setCellNumber(int row, int column, double value);
    // The cell's number, or the number its text starts with.
    double CellNumber(int row, int column) const;
    // Makes the texts of a column's cells that hold nothing written, as they are read or drawn,
    // so a long list builds and keeps no text for them.
    void setColumnText(int column, std::function<QString(int row)> text);
    // The framework's cell types; an editable cell opens its in-place editor through EditCell.
    enum { TypeDefault = 0, TypeNormal = 1, TypeEditable = 3 };
    int CellType(int row, int column) const;
    void setCellType(int row, int column, int type);
    // Opens the in-place editor on an editable cell (closing any other editor first, its text
    // kept). The text reaches the cell when the editor closes: on Return or when the focus
    // leaves it; Escape drops what was typed.
    void EditCell(int row, int column);
    Picture *RowPicture(int row) const;
    void setRowPicture(int row, Picture *picture);

    // Selection and scrolling.
    int ListIndex() const;
    void setListIndex(int row);
    int SelCount() const;
    bool Selected(int row) const;
    void setSelected(int row, bool selected);
    // The row at x, y in the list's coordinates; -1 below the last row or outside the list.
    int RowFromXY(int x, int y) const;
    // The first visible row.
    int ScrollPosition() const;
    void setScrollPosition(int row);

    int SortedColumn() const { return m_sortedColumn; }
    void setSortedColumn(int column) { m_sortedColumn = column; }
    // Sorts on SortedColumn, ascending (stable: equal keys keep their order).
    void Sort();

    // True while MouseDown handles a click that asks for a contextual menu.
    bool IsContextualClick() const { return m_contextualClick; }

    // The host's events. A paint hook returning true has drawn that part itself: the list then
    // draws no selection highlight (background) or no text (text) for the cell. The text hook's
    // Graphics carries the row's text colour; x, y are where the list would draw the text.
    std::function<bool(Graphics &g, int row, int column)> CellBackgroundPaint;
    std::function<bool(Graphics &g, int row, int column, int x, int y)> CellTextPaint;
    std::function<void()> Change;
    std::function<void()> DoubleClick;
    // The key as the framework's one-character text; true stops the list's own handling.
    std::function<bool(const QString &key)> KeyDown;
    // x, y in the list's coordinates; true stops the list's own handling of the click.
    std::function<bool(int x, int y)> MouseDown;
    // A left click on a cell, after MouseDown; x, y in the cell. True stops the list's own
    // handling of the click (selecting the row).
    std::function<bool(int row, int column, int x, int y)> CellClick;
    // What assistive technology reads for a cell: by default its text. Set it to match what a
    // text paint hook draws.
    void setCellAccessibleText(std::function<QString(int row, int column)> text);

    // Used by the list's delegate.
    ListboxModel *listModel() const { return m_model; }
    // The x at which the list starts a cell's text: after the row picture's slot in column 0.
    int textStart(int column) const;
    // Told by the delegate of the editor it opened.
    void setOpenEditor(QWidget *editor) { m_editor = editor; }

    // A typed letter finds no row: only arrow keys, clicks and code move the selection.
    void keyboardSearch(const QString &) override {}

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void updateGeometries() override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void applyColumnWidths();
    void ensureAnnounced() const;
    void flushSelection() const;

    ListboxModel *m_model;
    QPointer<QWidget> m_editor;
    QString m_columnWidths;
    int m_rowHeight = 22;
    int m_sortedColumn = -1;
    QVector<bool> m_numericColumns;
    bool m_applyingWidths = false;
    bool m_contextualClick = false;
    // Rows selected or deselected from code, not yet handed to the selection model.
    mutable std::unordered_map<int, bool> m_pendingSelection;
    mutable bool m_selectionFlushQueued = false;
};
