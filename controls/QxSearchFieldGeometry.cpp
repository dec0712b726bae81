// Where the search field's parts lie: the layout of the menu arrow, the text rectangle and the
// cancel button, the hit tests on it, the conversion between pixels and characters, and the
// horizontal scroll that keeps the caret inside the text rectangle.
#include "controls/QxSearchField.h"

#include "platform/Graphics.h"
#include "platform/Text.h"

#include <algorithm>
#include <functional>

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

bool QxSearchField::FitsInView(::Graphics &g, int start, int end) const
{
    // Measured in growing pieces from the start: a piece too wide already answers for a longer
    // text, so a long text costs about what the rectangle holds, not its whole length.
    const int length = end - start;
    for (int piece = std::min(length, 64);; piece = std::min(length, piece * 4)) {
        if (ToInteger(g.StringWidth(Mid(pText, start + 1, piece))) + 2 > pTextRect_Width)
            return false;
        if (piece == length)
            return true;
    }
}

int QxSearchField::FirstFitting(int lowest, int highest, const std::function<bool(int)> &fitsFrom)
{
    // The first start from which the text fits, for a fit that holds from each start right of one
    // that fits (highest fits): steps doubling from the right, then halving, so that only about
    // the shown characters are measured, a few times each.
    int fits = highest;
    int tooWide = lowest - 1;
    for (int step = 1; fits - step >= lowest; step *= 2) {
        if (!fitsFrom(fits - step)) {
            tooWide = fits - step;
            break;
        }
        fits = fits - step;
    }
    while (fits - tooWide > 1) {
        const int middle = tooWide + (fits - tooWide) / 2;
        if (fitsFrom(middle))
            fits = middle;
        else
            tooWide = middle;
    }
    return fits;
}

void QxSearchField::KeepCaretInView()
{
    // Measured in pixels, as the text is drawn: the caret stays inside the text rectangle, and no
    // text stays scrolled out at the left while there is room for it.
    UpdateTextRectData();
    const std::unique_ptr<::Graphics> g = Graphics();
    const int length = Len(pText);
    const int caret = std::max(0, std::min(length, pSelStart));
    BasePos = std::max(0, std::min(BasePos, caret));
    if (!FitsInView(*g, BasePos, caret))
        BasePos = FirstFitting(BasePos + 1, caret, [&](int start) { return FitsInView(*g, start, caret); });
    if (BasePos > 0 && FitsInView(*g, BasePos - 1, length))
        BasePos = FirstFitting(0, BasePos - 1, [&](int start) { return FitsInView(*g, start, length); });
}

void QxSearchField::resizeEvent(QResizeEvent *event)
{
    Canvas::resizeEvent(event);
    KeepCaretInView();
}
