// Where the search field's parts lie: the layout of the menu arrow, the text rectangle and the
// cancel button, the hit tests on it, the conversion between pixels and characters, and the
// horizontal scroll that keeps the caret inside the text rectangle.
#include "controls/QxSearchField.h"

#include "platform/Graphics.h"
#include "platform/Text.h"

#include <algorithm>

QxSearchField::Layout QxSearchField::CurrentLayout() const
{
    const int width = Width();
    const int textLeft = HasMenu ? 30 : 20;
    Layout layout;
    if (HasMenu)
        layout.menuArrow = QRect(8, 5, textLeft - 8, 21);
    // The cancel button's room stays reserved while the button is hidden.
    layout.text = QRect(textLeft, 8, width - textLeft - (HasCancelButton ? 22 : 16), 16);
    if (HasCancelButton && CancelVisible)
        layout.cancelButton = QRect(width - 23, 9, 16, 12);
    return layout;
}

QPoint QxSearchField::Layout::arrowSprite() const
{
    return menuArrow.topLeft() + QPoint(2, 4);
}

QPoint QxSearchField::Layout::stopIconSprite() const
{
    return cancelButton.topLeft() + QPoint(1, 0);
}

bool QxSearchField::Hits(const QRect &rect, int x, int y)
{
    // Strict comparisons: a rectangle's left and top edges are outside it, and so is all of an
    // empty one.
    return rect.x() < x && x < rect.x() + rect.width() && rect.y() < y && y < rect.y() + rect.height();
}

void QxSearchField::UpdateTextRectData()
{
    const QRect text = CurrentLayout().text;
    pTextRect_X = text.x();
    pTextRect_Y = text.y();
    pTextRect_Width = text.width();
    pTextRect_Height = text.height();
}

bool QxSearchField::IsTextClick(int x, int y) const
{
    // The rectangle as last kept, the one the text was drawn in.
    return Hits(TextRect(), x, y);
}

bool QxSearchField::IsMenuClick(int x, int y) const
{
    return Hits(CurrentLayout().menuArrow, x, y);
}

bool QxSearchField::IsCancelClick(int x, int y)
{
    const bool hit = Hits(CurrentLayout().cancelButton, x, y);
    // In live mode no search is recorded as it runs; meeting the cancel button records it.
    if (hit && LiveSearch)
        AddToHistory(pText);
    return hit;
}

// Pixels and characters are converted with the font's own widths, as the text is drawn: with one
// width for every character a press would land off the clicked letter.

int QxSearchField::CharsWithin(int start, int pixels)
{
    // The characters from index start rightwards that lie whole within the pixels.
    const std::unique_ptr<::Graphics> g = Graphics();
    int k = 0;
    while (start + k < Len(pText) && g->StringWidth(Mid(pText, start + 1, k + 1)) <= pixels)
        ++k;
    return k;
}

int QxSearchField::CharsEntered(int end, int pixels)
{
    // The characters left of index end that a point the pixels further left has entered.
    if (pixels <= 0)
        return 0;
    const std::unique_ptr<::Graphics> g = Graphics();
    int k = 1;
    while (k < end && g->StringWidth(Mid(pText, end - k + 1, k)) < pixels)
        ++k;
    return k;
}

void QxSearchField::KeepCaretInView()
{
    // Measured in pixels, as the text is drawn: the caret stays inside the text rectangle, and no
    // text stays scrolled out at the left while there is room for it.
    UpdateTextRectData();
    const std::unique_ptr<::Graphics> g = Graphics();
    auto fits = [&](const QString &s) { return ToInteger(g->StringWidth(s)) + 2 <= pTextRect_Width; };
    const int caret = std::max(0, std::min(Len(pText), pSelStart));
    BasePos = std::max(0, std::min(BasePos, caret));
    while (BasePos < caret && !fits(Mid(pText, BasePos + 1, caret - BasePos)))
        BasePos = BasePos + 1;
    while (BasePos > 0 && fits(Mid(pText, BasePos)))
        BasePos = BasePos - 1;
}

void QxSearchField::resizeEvent(QResizeEvent *event)
{
    Canvas::resizeEvent(event);
    KeepCaretInView();
}
