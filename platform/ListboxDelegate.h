#pragma once

#include <QStyledItemDelegate>

class Listbox;

// Paints a Listbox cell: the host's background hook (or the plain row colour), the selection
// highlight, the row picture in column 0, then the host's text hook or the list's own text.
class ListboxDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ListboxDelegate(Listbox *list);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    Listbox *m_list;
};
