/*
 * Draws a list cell in layers and opens the line edit that changes its text. Background, selection
 * highlight, row picture and text go down in that order; the host's two hooks are called within
 * it, and their return values decide whether the list still draws its own highlight and text.
 * Font, texts and text position are read from the list and its model at each paint.
 */
#include "platform/ListboxDelegate.h"

#include "platform/Graphics.h"
#include "platform/Listbox.h"
#include "platform/ListboxModel.h"
#include "platform/Picture.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>

#include <limits>

ListboxDelegate::ListboxDelegate(Listbox *list) : QStyledItemDelegate(list), m_list(list) {}

void ListboxDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect cell = option.rect;
    const int row = index.row();
    const int column = index.column();
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette &pal = option.palette;
    const QPalette::ColorGroup group = (option.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;

    painter->save();
    painter->setClipRect(cell);
    painter->translate(cell.topLeft());
    painter->setFont(m_list->font());

    bool backgroundDone = false;
    // A host hook replaces the plain fill even when it returns false; its result only settles
    // whether a selected row still gets the highlight.
    if (m_list->CellBackgroundPaint) {
        Graphics g(painter, cell.width(), cell.height(), m_list->font());
        backgroundDone = m_list->CellBackgroundPaint(g, row, column);
    } else {
        painter->fillRect(0, 0, cell.width(), cell.height(), pal.brush(group, QPalette::Base));
    }
    if (selected && !backgroundDone)
        painter->fillRect(0, 0, cell.width(), cell.height(), pal.brush(group, QPalette::Highlight));

    if (column == 0) {
        if (Picture *pic = m_list->listModel()->picture(row); pic && !pic->IsNull()) {
            const int slot = m_list->listModel()->pictureSlotWidth();
            // Centred in the shared slot after a 4 pixel margin: a picture 16 wide in a slot of 32
            // starts at 4 + 8 = 12.
            const int px = 4 + (slot - pic->Width()) / 2;
            const int py = (cell.height() - pic->Height()) / 2;
            painter->drawImage(px, py, pic->image());
        }
    }

    const QColor textColor = pal.color(group, selected && !backgroundDone ? QPalette::HighlightedText : QPalette::Text);
    painter->setPen(textColor);
    const QFontMetrics fm(painter->font());
    const int x = m_list->textStart(column);
    // The baseline that centres the text: with height 22, ascent 12 and descent 4 it is 15,
    // leaving 3 pixels above and below.
    const int y = (cell.height() + fm.ascent() - fm.descent()) / 2;
    bool textDone = false;
    if (m_list->CellTextPaint) {
        Graphics g(painter, cell.width(), cell.height(), m_list->font());
        g.setForeColor(textColor);
        textDone = m_list->CellTextPaint(g, row, column, x, y);
    }
    if (!textDone) {
        const QString text = m_list->listModel()->cell(row, column);
        painter->drawText(x, y, fm.elidedText(text, Qt::ElideRight, std::max(0, cell.width() - x - 2)));
    }
    painter->restore();
}

QWidget *ListboxDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
    Q_UNUSED(option);
    auto *editor = new QLineEdit(parent);
    // No cut at the line edit's default 32,767 characters: a cell's text is edited whole.
    editor->setMaxLength(std::numeric_limits<int>::max());
    editor->setFrame(false);
    editor->setFont(m_list->font());
    // A frameless line edit draws its text 2 pixels in: line it up with the cell's own text.
    editor->setTextMargins(std::max(0, m_list->textStart(index.column()) - 2), 0, 0, 0);
    // The list keeps this in a QPointer, which turns null by itself once the editor is deleted.
    m_list->setOpenEditor(editor);
    return editor;
}
