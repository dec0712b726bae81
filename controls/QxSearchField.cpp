#include "controls/QxSearchField.h"

#include "app/MenuBar1.h"
#include "controls/QxSearchFieldAccessible.h"
#include "controls/QxSearchFieldSupportContextualMenu.h"
#include "controls/QxSearchFieldSupportCore.h"
#include "controls/QxSearchFieldSupportTimer.h"
#include "platform/Clipboard.h"
#include "platform/Color.h"
#include "platform/DragItem.h"
#include "platform/Graphics.h"
#include "platform/Keyboard.h"
#include "platform/Keys.h"
#include "platform/MenuItem.h"
#include "platform/Picture.h"
#include "platform/Text.h"
#include "platform/Ticks.h"

#include <QAccessible>
#include <QPointer>

#include <algorithm>
#include <cmath>

QxSearchField::QxSearchField(QWidget *parent) : Canvas(parent)
{
    QxSearchFieldAccessible::Install();
}

QxSearchField::~QxSearchField() = default;

void QxSearchField::Update()
{
    // Every change of state ends here, so this is where the view follows it.
    if (pText.isEmpty())
        CancelVisible = false;
    if (!CancelVisible) {
        // A hidden button has no hover or pressed look to come back with.
        OverCancelButton = false;
        CancelButtonPressed = false;
    }
    KeepCaretInView();
    Refresh(true);
    AnnounceTextChange();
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

void QxSearchField::SearchAsTyped()
{
    // In live mode the list follows every edit of the user's, not only typing.
    if (LiveSearch)
        NewSearch(Trim(pText));
}

void QxSearchField::AnnounceTextChange()
{
    // Every change of the text is followed by a redraw, so this is the one place to tell.
    if (pText == AnnouncedText)
        return;
    const QString before = AnnouncedText;
    AnnouncedText = pText;
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent event(this, 0, before, pText);
        QAccessible::updateAccessibility(&event);
    }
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
        // Only the field's own focus goes; another control keeps its focus.
        if (window()->focusWidget() == this)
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

void QxSearchField::setSelText(const QString &value)
{
    pText = Left(pText, pSelStart) + value + Mid(pText, pSelStart + pSelLen + 1);
    pSelLen = 0;
    if (TextChanged)
        TextChanged(pText);
    Update();
}

bool QxSearchField::_EditCopy_Action()
{
    Clipboard().SetText(SelText());
    return false;
}

bool QxSearchField::_EditCut_Action()
{
    Clipboard().SetText(SelText());
    setSelText(QString());
    SearchAsTyped();
    return false;
}

bool QxSearchField::_EditClear_Action()
{
    setSelText(QString());
    SearchAsTyped();
    return false;
}

bool QxSearchField::_EditPaste_Action()
{
    setSelText(Clipboard().Text());
    SearchAsTyped();
    return false;
}

void QxSearchField::Event_EnableMenuItems()
{
    const Clipboard clipboard;
    if (!HasFocus)
        return;
    MenuItem *copy = EditCopy();
    if (copy)
        copy->setEnabled(pSelLen != 0);
    // Cut and Delete follow Copy, as it now stands.
    const bool canCopy = copy ? copy->Enabled() : pSelLen != 0;
    if (MenuItem *cut = EditCut())
        cut->setEnabled(canCopy);
    if (MenuItem *clear = EditClear())
        clear->setEnabled(canCopy);
    if (MenuItem *paste = EditPaste())
        paste->setEnabled(clipboard.TextAvailable());
    if (EnableMenuItems)
        EnableMenuItems();
}

void QxSearchField::Event_DropObject(const DragItem &obj, int)
{
    if (DropObject && DropObject(obj))
        return;
    if (obj.TextAvailable()) {
        const QString dropped = obj.Text();
        pSelStart = std::min(pSelStart, Len(dropped));
        pSelLen = std::max(0, std::min(pSelLen, Len(dropped) - pSelStart));
        setText(dropped);
        SearchAsTyped();
    }
}

bool QxSearchField::Event_KeyDown(const QString &key)
{
    // Command keys belong to the window and the menus.
    if (Keyboard::AsyncCommandKey())
        return false;

    bool result = false;
    bool selectionKey = false;
    if (key == Chr(Keys::Return) || key == Chr(Keys::LineFeed) || key == Chr(Keys::Enter)) {
        NewSearch(Trim(pText));
        result = true;
    } else if (key == Chr(Keys::Backspace)) {
        if (pSelLen != 0) {
            pText = Left(pText, pSelStart) + Mid(pText, pSelStart + pSelLen + 1);
            pSelLen = 0;
        } else {
            pText = Left(pText, pSelStart - 1) + Mid(pText, pSelStart + 1);
            pSelStart = pSelStart - 1;
        }
        if (LiveSearch && pText.isEmpty())
            CancelVisible = false;
        if (TextChanged)
            TextChanged(pText);
        SearchAsTyped();
        result = true;
    } else if (key == Chr(Keys::Delete)) {
        const QString before = pText;
        if (pSelLen != 0) {
            pText = Left(pText, pSelStart) + Mid(pText, pSelStart + pSelLen + 1);
            pSelLen = 0;
        } else {
            pText = Left(pText, pSelStart) + Mid(pText, pSelStart + 2);
        }
        if (LiveSearch && pText.isEmpty())
            CancelVisible = false;
        // Like Backspace; only a delete at the end, which changes nothing, tells nobody.
        if (pText != before) {
            if (TextChanged)
                TextChanged(pText);
            SearchAsTyped();
        }
        result = false;
    } else if (key == Chr(Keys::Up)) {
        if (Keyboard::AsyncShiftKey()) {
            pSelLen = pSelStart;
            pSelStart = 0;
        } else {
            pSelStart = 0;
            pSelLen = 0;
        }
        result = true;
        selectionKey = true;
    } else if (key == Chr(Keys::Down)) {
        if (Keyboard::AsyncShiftKey()) {
            pSelLen = Len(pText) - pSelStart;
        } else {
            pSelStart = Len(pText);
            pSelLen = 0;
        }
        result = true;
        selectionKey = true;
    } else if (key == Chr(Keys::Escape)) {
        // The host decides what an aborted search shows; the empty field shows no cancel button.
        pText.clear();
        if (SearchAborted)
            SearchAborted();
        result = true;
        selectionKey = true;
    } else if (key == Chr(Keys::Left)) {
        pSelStart = pSelStart - 1;
        pSelLen = Keyboard::AsyncShiftKey() ? pSelLen + 1 : 0;
        result = true;
        selectionKey = true;
    } else if (key == Chr(Keys::Right)) {
        if (Keyboard::AsyncShiftKey()) {
            pSelLen = pSelLen + 1;
        } else {
            pSelStart = pSelStart + 1;
            pSelLen = 0;
        }
        result = true;
        selectionKey = true;
    } else if (Asc(key) < 32) {
        result = false;
    } else {
        if (pSelLen != 0) {
            pText = Left(pText, pSelStart) + key + Mid(pText, pSelStart + pSelLen + 1);
            pSelLen = 0;
        } else if (pSelStart == Len(pText)) {
            pText = pText + key;
        } else {
            pText = Left(pText, pSelStart) + key + Mid(pText, pSelStart + 1);
        }
        // An input method may hand over several characters at once; the caret goes past them all.
        pSelStart = pSelStart + Len(key);
        if (TextChanged)
            TextChanged(pText);
        SearchAsTyped();
        result = true;
    }

    // The host's handlers above may have changed the text; bring the caret back inside it.
    const int length = Len(pText);
    pSelStart = std::max(0, std::min(length, pSelStart));
    pSelLen = std::max(0, std::min(length - pSelStart, pSelLen));
    if (selectionKey && SelChanged)
        SelChanged();
    Update();
    if (KeyDown)
        KeyDown(key);
    return result;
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

void QxSearchField::AddRow(const QString &text)
{
    MenuEntries.append(text);
    MacMenuEnabled.append(true);
}

void QxSearchField::AddSeparator()
{
    AddRow(QStringLiteral("-"));
}

void QxSearchField::DeleteAllRows()
{
    MenuEntries.clear();
    MacMenuEnabled.clear();
}

int QxSearchField::LastMenuIndex() const
{
    return static_cast<int>(MenuEntries.size()) - 1;
}

bool QxSearchField::MenuEnabled(int index) const
{
    return index >= 0 && index < MacMenuEnabled.size() && MacMenuEnabled.at(index);
}

void QxSearchField::setMenuEnabled(int index, bool value)
{
    if (index >= 0 && index < MacMenuEnabled.size())
        MacMenuEnabled[index] = value;
}

void QxSearchField::ShowMenu()
{
    DeleteAllRows();
    if (SearchMenuOpened && SearchMenuOpened()) {
        UseInternalStandardMenu = false;
    } else {
        UseInternalStandardMenu = true;
        CreateStandardSearchMenu();
    }
    OpenSearchMenu();
}

void QxSearchField::CreateStandardSearchMenu()
{
    UseInternalStandardMenu = true;
    DeleteAllRows();
    if (Searches.isEmpty()) {
        AddRow(QStringLiteral("No recent searches."));
        setMenuEnabled(LastMenuIndex(), false);
    } else {
        for (const QString &search : std::as_const(Searches))
            AddRow(search);
        AddSeparator();
        AddRow(QStringLiteral("Clear all searches..."));
        setMenuEnabled(LastMenuIndex(), true);
    }
}

QxSearchField::StandardRow QxSearchField::StandardRowAt(int row) const
{
    // The rows are told apart by their place, never by their text: a recent search may read "-"
    // or "Clear all searches..." as well.
    const int last = LastMenuIndex();
    if (last == 0)
        return StandardRow::NoSearches;
    if (row == last)
        return StandardRow::ClearAll;
    if (row == last - 1)
        return StandardRow::Separator;
    return StandardRow::Search;
}

void QxSearchField::OpenSearchMenu()
{
    SearchMenu->DeleteAllRows();
    for (int i = 0; i < MenuEntries.size(); ++i) {
        const QString &entry = MenuEntries.at(i);
        if (UseInternalStandardMenu) {
            if (StandardRowAt(i) == StandardRow::Separator)
                SearchMenu->AddSeparator();
            else
                SearchMenu->AddRow(entry, MacMenuEnabled.at(i));
        } else if (entry == QLatin1String("-")) {
            SearchMenu->AddSeparator();
        } else {
            // A host's own menu keeps every row choosable; its flags are only reported.
            SearchMenu->AddRow(entry);
        }
    }
    SearchMenu->Open();
}

void QxSearchField::MenuAction(int row, const QString &item)
{
    if (UseInternalStandardMenu)
        ParseStandardSearchMenuAction(row, item);
    else if (Action)
        Action(item);
}

void QxSearchField::ParseStandardSearchMenuAction(int row, const QString &item)
{
    switch (StandardRowAt(row)) {
    case StandardRow::ClearAll:
        Searches.clear();
        break;
    case StandardRow::NoSearches:
    case StandardRow::Separator:
        break;
    case StandardRow::Search:
        setText(item);
        pSelStart = Len(pText);
        pSelLen = 0;
        CancelVisible = true;
        Update();
        SearchAsTyped();
        break;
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

bool QxSearchField::Event_MouseDown(int x, int y)
{
    if (HasFocus) {
        if (IsMenuClick(x, y)) {
            SetFocus();
            Update();
            const QPointer<QxSearchField> self(this);
            ShowMenu();
            // A host's handler of the chosen row may have closed the window.
            if (!self)
                return false;
        }
        if (IsCancelClick(x, y)) {
            CancelButtonPressed = true;
            Update();
        }
        if (IsTextClick(x, y)) {
            pSelLen = 0;
            downX = x;
            pSelStart = BasePos + CharsWithin(BasePos, x - pTextRect_X);
            pSelStart = std::max(0, std::min(Len(pText), pSelStart));
            pSelRightmost = pSelStart;
            Update();
        }
    } else {
        // The first press only brings the focus.
        SetFocus();
    }
    if (MouseDown)
        MouseDown(x, y);
    return true;
}

void QxSearchField::Event_MouseDrag(int x, int y)
{
    if (IsTextClick(x, y)) {
        // Measured from the last press in the text: leftwards each character entered counts,
        // rightwards only those passed completely.
        if (x < downX) {
            pSelStart = std::max(0, pSelRightmost - CharsEntered(pSelRightmost, downX - x));
            pSelLen = pSelRightmost - pSelStart;
        } else {
            pSelStart = pSelRightmost;
            pSelLen = CharsWithin(pSelRightmost, x - downX);
            pSelLen = std::max(0, std::min(Len(pText) - pSelStart, pSelLen));
        }
        Update();
    } else {
        const bool h = IsCancelClick(x, y);
        if (h && !CancelButtonPressed) {
            CancelButtonPressed = true;
            Update();
        } else if (!h && CancelButtonPressed) {
            CancelButtonPressed = false;
            Update();
        }
    }
    if (MouseDrag)
        MouseDrag(x, y);
}

void QxSearchField::Event_MouseUp(int x, int y)
{
    if (IsCancelClick(x, y)) {
        // The host hears of it while the text is still there.
        if (SearchAborted)
            SearchAborted();
        pText.clear();
        pSelLen = 0;
        pSelStart = 0;
        CancelVisible = false;
        CancelButtonPressed = false;
        Update();
    } else if (CancelButtonPressed || OverCancelButton) {
        // Released elsewhere: the pointer is not over the button.
        CancelButtonPressed = false;
        OverCancelButton = false;
        Update();
    }
    const int t = Ticks();
    if (t - lastClickTicks <= GetDblTime() && std::abs(x - lastClickX) <= 5 && std::abs(y - lastClickY) <= 5) {
        pSelectWord();
        Update();
    }
    lastClickTicks = t;
    lastClickX = x;
    lastClickY = y;
    if (MouseUp)
        MouseUp(x, y);
}

void QxSearchField::Event_MouseMove(int x, int y)
{
    if (!Enabled())
        return;
    if (HasCancelButton && CancelVisible) {
        const bool h = IsCancelClick(x, y);
        if (h != OverCancelButton) {
            OverCancelButton = h;
            Update();
        }
    }
    if (MouseMove)
        MouseMove(x, y);
}

void QxSearchField::Event_MouseExit()
{
    if (OverCancelButton) {
        OverCancelButton = false;
        Update();
    }
}

void QxSearchField::resizeEvent(QResizeEvent *event)
{
    Canvas::resizeEvent(event);
    KeepCaretInView();
}

void QxSearchField::pSelectWord()
{
    // Only the space separates words.
    const QString space = QStringLiteral(" ");
    const int k = pSelStart;
    while (pSelStart > 0 && Mid(pText, pSelStart, 1) != space)
        pSelStart = pSelStart - 1;
    const int length = Len(pText);
    int e = std::max(0, k);
    while (e < length && Mid(pText, e + 1, 1) != space)
        ++e;
    if (e > length)
        e = length;
    setSelLen(e - pSelStart);
    Update();
}

void QxSearchField::UpdateTextRectData()
{
    pTextRect_X = HasMenu ? 30 : 20;
    pTextRect_Y = 8;
    pTextRect_Height = 16;
    // The cancel button's room stays reserved while the button is hidden.
    pTextRect_Width = HasCancelButton ? Width() - pTextRect_X - 22 : Width() - pTextRect_X - 16;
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
    // Text, highlight and caret stay inside the text rectangle, clear of the edge and the button.
    g.ClipToRect(pTextRect_X, pTextRect_Y, pTextRect_Width, pTextRect_Height);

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
            // A selection may start left of the first visible character.
            const double before = pSelStart >= BasePos ? g.StringWidth(Mid(pText, BasePos + 1, pSelStart - BasePos))
                                                       : -g.StringWidth(Mid(pText, pSelStart + 1, BasePos - pSelStart));
            const int left = ToInteger(before + 2);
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
    g.ClearClip();

    if (Paint)
        Paint(g);
}
