#include "controls/QxSearchField.h"

#include "controls/QxSearchFieldSupportContextualMenu.h"
#include "controls/QxSearchFieldSupportCore.h"
#include "controls/QxSearchFieldSupportTimer.h"
#include "platform/Color.h"
#include "platform/Graphics.h"
#include "platform/Picture.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>

QxSearchField::QxSearchField(QWidget *parent) : Canvas(parent) {}

QxSearchField::~QxSearchField() = default;

void QxSearchField::Update()
{
    Refresh(true);
}

void QxSearchField::setText(const QString &value)
{
    pText = value;
    Update();
    if (TextChanged)
        TextChanged(pText);
}

void QxSearchField::setEnabled(bool value)
{
    if (!value) {
        ClearFocus();
        HasFocus = false;
    }
    Canvas::setEnabled(value);
    Update();
}

void QxSearchField::setPlaceHolder(const QString &value)
{
    PlaceHolderText = value;
    Update();
}

void QxSearchField::setSelStart(int value)
{
    if (value == pSelStart)
        return;
    pSelStart = value;
    if (SelChanged)
        SelChanged();
}

void QxSearchField::setSelLen(int value)
{
    if (value == pSelLen)
        return;
    pSelLen = value;
    if (SelChanged)
        SelChanged();
}

QString QxSearchField::SelText() const
{
    return Mid(pText, pSelStart + 1, pSelLen);
}

void QxSearchField::NewSearch(const QString &text)
{
    // The field's own text decides, not the argument.
    if (!Trim(pText).isEmpty()) {
        if (BeginSearch && BeginSearch(text))
            return;
        if (!LiveSearch)
            AddToHistory(text);
        CancelVisible = true;
        Update();
    } else if (LiveSearch) {
        if (SearchAborted)
            SearchAborted();
        CancelVisible = false;
        Update();
    }
}

void QxSearchField::AddToHistory(const QString &text)
{
    if (!text.isEmpty()) {
        const qsizetype found = Searches.indexOf(text);
        if (found >= 0)
            Searches.removeAt(found);
        Searches.insert(0, text);
    }
    if (Searches.size() - 1 > 10)
        Searches.removeLast();
}

void QxSearchField::MenuAction(const QString &item)
{
    if (UseInternalStandardMenu)
        ParseStandardSearchMenuAction(item);
    else if (Action)
        Action(item);
}

void QxSearchField::ParseStandardSearchMenuAction(const QString &item)
{
    const QString t = Trim(item);
    if (t == QLatin1String("Clear all searches...")) {
        Searches.clear();
    } else if (t == QLatin1String("No recent searches.")) {
        // The placeholder row of an empty history does nothing.
    } else {
        CancelVisible = true;
        Update();
        setText(item);
        pSelStart = Len(Text());
        pSelLen = 0;
    }
}

void QxSearchField::ToggleChariot()
{
    privateShowCariot = !privateShowCariot;
    Update();
}

void QxSearchField::Event_Open()
{
    setHeight(31);
    QxSearchFieldSupportCore::Init();
    EditTimer = std::make_unique<QxSearchFieldSupportTimer>(static_cast<QxSearchFieldSupportInterface *>(this));
    setAcceptFocus(true);
    setUseFocusRing(false);
    UseInternalStandardMenu = false;
    DrawFocusRing = true;
    LiveSearch = false;
    SearchMenu =
        std::make_unique<QxSearchFieldSupportContextualMenu>(static_cast<QxSearchFieldSupportInterface *>(this));
    CancelVisible = false;
    UpdateTextRectData();
    pSelLen = 0;
    pSelStart = 0;
    AcceptTextDrop();
    if (Open)
        Open();
}

void QxSearchField::Event_GotFocus()
{
    HasFocus = true;
    if (EditTimer)
        EditTimer->Start();
    Update();
    if (GotFocus)
        GotFocus();
}

void QxSearchField::Event_LostFocus()
{
    HasFocus = false;
    if (EditTimer)
        EditTimer->Stop();
    privateShowCariot = false;
    Update();
    if (LostFocus)
        LostFocus();
}

void QxSearchField::UpdateTextRectData()
{
    pTextRect_X = HasMenu ? 30 : 20;
    pTextRect_Y = 8;
    pTextRect_Height = 16;
    // The cancel button's room stays reserved while the button is hidden.
    pTextRect_Width = HasCancelButton ? Width() - pTextRect_X - 22 : Width() - pTextRect_X - 16;
    // Every conversion between pixels and characters divides by this width: a font that
    // measures "_" as nothing counts it as one pixel.
    pTextRect_TextWidth = std::max(1, ToInteger(Graphics()->StringWidth(QStringLiteral("_"))));
}

bool QxSearchField::IsTextClick(int x, int y) const
{
    return pTextRect_Y < y && y < pTextRect_Y + pTextRect_Height && pTextRect_X < x &&
           x < pTextRect_X + pTextRect_Width;
}

bool QxSearchField::IsMenuClick(int x, int y) const
{
    return HasMenu && 5 < y && y < 26 && 8 < x && x < pTextRect_X;
}

bool QxSearchField::IsCancelClick(int x, int y)
{
    const bool hit = CancelVisible && HasCancelButton && 9 < y && y < 21 && Width() - 23 < x && x < Width() - 7;
    // In live mode no search is recorded as it runs; meeting the cancel button records it.
    if (hit && LiveSearch)
        AddToHistory(pText);
    return hit;
}

int QxSearchField::MaxVisibleChars() const
{
    const int width = std::max(1, pTextRect_TextWidth);
    const int n = ToInteger(std::ceil(static_cast<double>(pTextRect_Width) / width));
    return CancelVisible ? std::max(0, n - 3) : std::max(0, n);
}

QColor QxSearchField::pGrayScaleColor(const QColor &colour)
{
    const int v = ToInteger((colour.red() + colour.green() + colour.blue()) / 3.0);
    return RGB(v, v, v);
}

void QxSearchField::DrawTextString(::Graphics &g, QString s, const QColor &colour)
{
    const int maxChars = MaxVisibleChars();
    if (Len(s) > maxChars)
        s = Left(s, maxChars);
    if (Enabled())
        g.setForeColor(colour);
    else
        g.setForeColor(HSV(ColorHue(colour), ColorSaturation(colour), ColorValue(colour) / 2));
    const int baseline = ToInteger(pTextRect_Y + pTextRect_Height / 2.0 + g.TextAscent() / 2.0 - 2);
    g.DrawString(s, pTextRect_X + 1, baseline, 0, false);
}

void QxSearchField::Event_Paint(::Graphics &g)
{
    using namespace QxSearchFieldSupportCore;
    const int W = g.Width();
    const bool enabled = Enabled();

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

    if (HasMenu)
        g.DrawPicture(SearchPulldownImage.get(), 10, 9, 19, 14, 0, arrowRow, 19, 14);

    if (HasCancelButton && CancelVisible) {
        const int column = CancelButtonPressed ? 26 : OverCancelButton ? 13 : 0;
        g.DrawPicture(StopIcon.get(), W - 22, 9, 13, 13, column, 0, 13, 13);
    }

    UpdateTextRectData();

    auto drawCaret = [&] {
        if (pSelLen == 0 && privateShowCariot) {
            const QString before = Mid(pText, BasePos + 1, pSelStart - BasePos);
            const int cx = pTextRect_X + ToInteger(g.StringWidth(before) + 1);
            g.DrawLine(cx, pTextRect_Y, cx, pTextRect_Y + pTextRect_Height - 1);
        }
    };

    if (!pText.isEmpty() && enabled) {
        if (pSelLen > 0) {
            g.setForeColor(HasFocus ? HighlightColor() : pGrayScaleColor(HighlightColor()));
            const int left = ToInteger(g.StringWidth(Mid(pText, BasePos + 1, pSelStart - BasePos)) + 2);
            const int width = ToInteger(g.StringWidth(SelText()));
            g.FillRect(pTextRect_X + left, pTextRect_Y, width, pTextRect_Height);
        }
        DrawTextString(g, Mid(pText, BasePos + 1), RGB(0, 0, 0));
        drawCaret();
    } else if (!pText.isEmpty()) {
        DrawTextString(g, Mid(pText, BasePos + 1), RGB(112, 112, 112));
    } else if (HasFocus) {
        drawCaret();
    } else {
        DrawTextString(g, PlaceHolderText, enabled ? RGB(112, 112, 112) : RGB(208, 208, 208));
    }

    if (Paint)
        Paint(g);
}
