// Editing the search field's text: the keys, the selection properties, the Edit menu items and
// text dropped on the field. In live mode each edit of the user's starts a search.
#include "controls/QxSearchField.h"

#include "app/MenuBar1.h"
#include "platform/Clipboard.h"
#include "platform/DragItem.h"
#include "platform/Keyboard.h"
#include "platform/Keys.h"
#include "platform/MenuItem.h"
#include "platform/Text.h"

#include <algorithm>

void QxSearchField::setSelStart(int value)
{
    if (value == pSelStart)
        return;
    // Stored before the event, so that a handler reading SelStart gets the new value, and one
    // setting the same value again stops at the test above.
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
    // pSelStart counts from 0 and Mid from 1, hence the + 1.
    return Mid(pText, pSelStart + 1, pSelLen);
}

void QxSearchField::setSelText(const QString &value)
{
    // With "abcd", start 1 and length 2, putting in "X" gives "aXd". pSelStart stays 1; with no
    // selection this is a plain insertion at the caret.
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
    // The copy has to come first: setSelText takes the selected text out and sets the length to 0.
    Clipboard().SetText(SelText());
    setSelText(QString());
    // setSelText is open to the host as well and starts no search, so the user's edits ask for one
    // themselves.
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
    // Without the focus the Edit items are left as they are.
    if (!HasFocus)
        return;
    MenuItem *copy = EditCopy();
    if (copy)
        copy->setEnabled(pSelLen != 0);
    // Cut and Delete follow Copy, read back from its item.
    const bool canCopy = copy ? copy->Enabled() : pSelLen != 0;
    if (MenuItem *cut = EditCut())
        cut->setEnabled(canCopy);
    if (MenuItem *clear = EditClear())
        clear->setEnabled(canCopy);
    if (MenuItem *paste = EditPaste())
        paste->setEnabled(clipboard.TextAvailable());
    // The host comes last, so its handler can override the states set above.
    if (EnableMenuItems)
        EnableMenuItems();
}

void QxSearchField::Event_DropObject(const DragItem &obj, int)
{
    // The host is asked first, and only a drop it declines reaches the text.
    if (DropObject && DropObject(obj))
        return;
    if (obj.TextAvailable()) {
        const QString dropped = obj.Text();
        // A drop replaces the whole text, and setText does not move the caret, so caret and
        // selection are fitted to the new text beforehand. With the caret at 8, dropping "abc"
        // puts it at 3 with no selection.
        pSelStart = std::min(pSelStart, Len(dropped));
        pSelLen = std::max(0, std::min(pSelLen, Len(dropped) - pSelStart));
        setText(dropped);
        SearchAsTyped();
    }
}

// The branches write pText, pSelStart and pSelLen directly and may step past either end of the
// text; the shared code at the bottom clamps them, redraws and tells the host. Bypassing the
// setters means that SelChanged comes only for keys that set selectionKey, and just once even when
// start and length both change.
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
            // With the caret at 3 in "abcd" this joins "ab" and "d", and the caret drops to 2.
            pText = Left(pText, pSelStart - 1) + Mid(pText, pSelStart + 1);
            pSelStart = pSelStart - 1;
        }
        if (LiveSearch && pText.isEmpty())
            CancelVisible = false;
        // The host hears of the new text before a live search for it starts.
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
            // Skips the one character right of the caret, which itself stays: caret 1 in "abc"
            // leaves "ac".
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
            // Selects from the start of the text up to the old caret: a caret at 4 becomes start
            // 0, length 4.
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
        // With Shift the start moves left as the length grows, so the right end stays in place:
        // start 3, length 1 becomes start 2, length 2.
        pSelLen = Keyboard::AsyncShiftKey() ? pSelLen + 1 : 0;
        result = true;
        selectionKey = true;
    } else if (key == Chr(Keys::Right)) {
        if (Keyboard::AsyncShiftKey()) {
            // The start stays and the right end moves; the clamp below stops it at the end of the
            // text.
            pSelLen = pSelLen + 1;
        } else {
            pSelStart = pSelStart + 1;
            pSelLen = 0;
        }
        result = true;
        // Control characters without a branch of their own change nothing. This test must follow
        // the named keys, as codes such as Return's are below 32 too.
        selectionKey = true;
    } else if (Asc(key) < 32) {
        result = false;
    } else {
        if (pSelLen != 0) {
            // In "abcd" with start 2 and length 1, typing "x" gives "abxd".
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
    // The start is clamped first because the room left for the selection depends on it. Right at
    // the end of five characters gives 6, which returns to 5.
    pSelStart = std::max(0, std::min(length, pSelStart));
    pSelLen = std::max(0, std::min(length - pSelStart, pSelLen));
    if (selectionKey && SelChanged)
        SelChanged();
    Update();
    // Runs after the redraw and also for keys the field did not use, but not while the command key
    // is down.
    if (KeyDown)
        KeyDown(key);
    return result;
}
