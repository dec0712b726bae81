#pragma once

#include <QString>
#include <QTableView>
#include <QVector>

#include <functional>

class ListboxModel;
class Picture;
class QPainter;

// The framework's list box over a QTableView: rows of texts with an optional picture each, no
// heading, fixed row height, rows selected whole. ListIndex is the lowest selected row (-1 if
// none). Painting goes through the host's cell hooks, which get a painter whose origin is the
// cell's top left corner.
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
    void RemoveRow(int row);
    void DeleteAllRows();
    int ListCount() const;
    int LastIndex() const { return ListCount() - 1; }
    QString Cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);
    Picture *RowPicture(int row) const;
    void setRowPicture(int row, Picture *picture);

    // Selection and scrolling.
    int ListIndex() const;
    void setListIndex(int row);
    int SelCount() const;
    bool Selected(int row) const;
    void setSelected(int row, bool selected);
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
    // draws no selection highlight (background) or no text (text) for the cell.
    std::function<bool(QPainter &g, int width, int height, int row, int column)> CellBackgroundPaint;
    std::function<bool(QPainter &g, int width, int height, int row, int column, int x, int y)> CellTextPaint;
    std::function<void()> Change;
    std::function<void()> DoubleClick;
    // The key as the framework's one-character text; true stops the list's own handling.
    std::function<bool(const QString &key)> KeyDown;
    // x, y in the list's coordinates; true stops the list's own handling of the click.
    std::function<bool(int x, int y)> MouseDown;
    // What assistive technology reads for a cell: by default its text. Set it to match what a
    // text paint hook draws.
    void setCellAccessibleText(std::function<QString(int row, int column)> text);

    // Used by the list's delegate.
    ListboxModel *listModel() const { return m_model; }
    // The x at which the list starts a cell's text: after the row picture's slot in column 0.
    int textStart(int column) const;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void updateGeometries() override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void applyColumnWidths();
    void ensureAnnounced() const;

    ListboxModel *m_model;
    QString m_columnWidths;
    int m_rowHeight = 22;
    int m_sortedColumn = -1;
    QVector<bool> m_numericColumns;
    bool m_applyingWidths = false;
    bool m_contextualClick = false;
};
