// How the search field follows the mouse and the focus: a press places the caret, opens the
// search menu or presses the cancel button; a drag selects; a release cancels or, twice in a row,
// selects a word; hover lights the cancel button. The focus starts and stops the caret's blink.
#include "controls/QxSearchField.h"

#include "controls/QxSearchFieldSupportTimer.h"
#include "platform/Text.h"
#include "platform/Ticks.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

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
