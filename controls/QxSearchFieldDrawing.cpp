// The search field's drawing: the well, the menu arrow and the cancel button from the shared
// sprite sheets, each placed by the layout that the hit tests read too, then the text with its
// highlight and caret, or the placeholder, inside the text rectangle.
#include "controls/QxSearchField.h"

#include "controls/QxSearchFieldSupportCore.h"
#include "platform/Color.h"
#include "platform/Graphics.h"
#include "platform/Picture.h"
#include "platform/Text.h"

#include <algorithm>

QColor QxSearchField::pGrayScaleColor(const QColor &colour)
{
    const int v = ToInteger((colour.red() + colour.green() + colour.blue()) / 3.0);
    return RGB(v, v, v);
}

void QxSearchField::DrawTextString(::Graphics &g, const QString &s, const QColor &colour)
{
    if (Enabled())
        g.setForeColor(colour);
    else
        g.setForeColor(HSV(ColorHue(colour), ColorSaturation(colour), ColorValue(colour) / 2));
    const int baseline = ToInteger(pTextRect_Y + pTextRect_Height / 2.0 + g.TextAscent() / 2.0 - 2);
    g.DrawString(s, pTextRect_X + 1, baseline, 0, false);
}

QString QxSearchField::VisibleText(::Graphics &g) const
{
    // From the first visible character, pieces growing until one runs past the rectangle: the
    // rectangle cuts the text, and what lies beyond it is neither laid out nor drawn.
    const QString rest = Mid(pText, BasePos + 1);
    const int length = Len(rest);
    int piece = std::min(length, 64);
    while (piece < length && g.StringWidth(Left(rest, piece)) <= pTextRect_Width)
        piece = std::min(length, piece * 4);
    return Left(rest, piece);
}

void QxSearchField::Event_Paint(::Graphics &g)
{
    using namespace QxSearchFieldSupportCore;
    const int W = g.Width();
    const bool enabled = Enabled();
    const Layout layout = CurrentLayout();

    int wellRow = 0;
    int arrowRow = 0;
    if (enabled) {
        const bool focused = HasFocus && DrawFocusRing;
        wellRow = focused ? 62 : 31;
        arrowRow = focused ? 28 : 14;
    }

    Picture *well = SearchWellImage.get();
    g.DrawPicture(well, 0, 0, 14, 31, 0, wellRow, 14, 31);
    g.DrawPicture(well, 14, 0, W - 28, 31, 15, wellRow, 1, 31);
    g.DrawPicture(well, W - 14, 0, 14, 31, 16, wellRow, 14, 31);

    if (!layout.menuArrow.isEmpty()) {
        const QPoint at = layout.arrowSprite();
        g.DrawPicture(SearchPulldownImage.get(), at.x(), at.y(), 19, 14, 0, arrowRow, 19, 14);
    }

    if (!layout.cancelButton.isEmpty()) {
        const QPoint at = layout.stopIconSprite();
        const int column = CancelButtonPressed ? 26 : OverCancelButton ? 13 : 0;
        g.DrawPicture(StopIcon.get(), at.x(), at.y(), 13, 13, column, 0, 13, 13);
    }

    UpdateTextRectData();
    const QRect text = TextRect();
    // Text, highlight and caret stay inside the text rectangle, clear of the edge and the button.
    g.ClipToRect(text.x(), text.y(), text.width(), text.height());

    auto drawCaret = [&] {
        if (pSelLen == 0 && privateShowCariot) {
            const QString before = Mid(pText, BasePos + 1, pSelStart - BasePos);
            const int cx = text.x() + ToInteger(g.StringWidth(before) + 1);
            g.DrawLine(cx, text.y(), cx, text.y() + text.height() - 1);
        }
    };

    if (!pText.isEmpty() && enabled) {
        const QString visible = VisibleText(g);
        if (pSelLen > 0) {
            g.setForeColor(HasFocus ? HighlightColor() : pGrayScaleColor(HighlightColor()));
            // A selection may start left of the first visible character, and run on past the
            // rectangle, which cuts it there.
            const double before = pSelStart >= BasePos ? g.StringWidth(Mid(pText, BasePos + 1, pSelStart - BasePos))
                                                       : -g.StringWidth(Mid(pText, pSelStart + 1, BasePos - pSelStart));
            const int left = ToInteger(before + 2);
            const int shownEnd = BasePos + Len(visible);
            const int width =
                ToInteger(g.StringWidth(Mid(pText, pSelStart + 1, std::min(pSelLen, shownEnd - pSelStart))));
            g.FillRect(text.x() + left, text.y(), width, text.height());
        }
        DrawTextString(g, visible, RGB(0, 0, 0));
        drawCaret();
    } else if (!pText.isEmpty()) {
        DrawTextString(g, VisibleText(g), RGB(112, 112, 112));
    } else if (HasFocus) {
        drawCaret();
    } else {
        DrawTextString(g, PlaceHolderText, enabled ? RGB(112, 112, 112) : RGB(208, 208, 208));
    }
    g.ClearClip();

    if (Paint)
        Paint(g);
}
