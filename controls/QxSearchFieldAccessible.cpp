/*
 * Answers the questions and requests of assistive tools for a search field through Qt's
 * accessibility interfaces. It holds no text or caret itself: each request goes through field() to
 * the live widget. Deleting and inserting are both forms of replaceText, which builds the whole
 * new text and, like a newly set value, passes it to enter. Caret and selection requests are
 * clamped to the text here, because the field's own setters take a value as it comes, and then
 * call Update, because those setters do not redraw.
 */
#include "controls/QxSearchFieldAccessible.h"

#include "controls/AccessibleFactory.h"
#include "controls/QxSearchField.h"
#include "platform/Text.h"

#include <QAccessible>

#include <algorithm>

QxSearchFieldAccessible::QxSearchFieldAccessible(QxSearchField *f) : QAccessibleWidget(f, QAccessible::EditableText) {}

void QxSearchFieldAccessible::Install()
{
    InstallAccessibleFactory<QxSearchField, QxSearchFieldAccessible>();
}

QxSearchField *QxSearchFieldAccessible::field() const
{
    // The cast holds because the constructor accepts nothing but a QxSearchField.
    return static_cast<QxSearchField *>(widget());
}

// The result is a void pointer, so each interface must be cast to its own base first: with several
// bases their addresses within the object differ.
void *QxSearchFieldAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString QxSearchFieldAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name)
        return QStringLiteral("Search");
    if (t == QAccessible::Value)
        return field()->Text();
    if (t == QAccessible::Description)
        return field()->PlaceHolder();
    return QAccessibleWidget::text(t);
}

void QxSearchFieldAccessible::setText(QAccessible::Text t, const QString &text)
{
    // Only the value can be written; a request to set the name or description is ignored.
    if (t == QAccessible::Value)
        enter(text);
}

QAccessible::State QxSearchFieldAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = true;
    s.focusable = true;
    return s;
}

void QxSearchFieldAccessible::enter(const QString &newText)
{
    QxSearchField *f = field();
    // A disabled field refuses text from tools, and this covers replaceText and its callers too.
    if (!f->Enabled())
        return;
    f->setText(newText);
    f->setSelLen(0);
    // setText leaves the caret where it was, so it is moved here, after the new text is in.
    f->setSelStart(Len(newText));
    // setText starts no search, so live mode needs this call. Only the search gets the trimmed
    // text: for " abc " the field keeps five characters and searches for "abc".
    if (f->LiveSearch)
        f->NewSearch(Trim(newText));
}

void QxSearchFieldAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    // The end offset is exclusive: start 2 and length 3 report 2 and 5. Without a selection, or
    // for another index, both stay 0.
    if (selectionIndex == 0 && field()->SelLen() > 0) {
        *startOffset = field()->SelStart();
        *endOffset = field()->SelStart() + field()->SelLen();
    }
}

int QxSearchFieldAccessible::selectionCount() const
{
    return field()->SelLen() > 0 ? 1 : 0;
}

void QxSearchFieldAccessible::addSelection(int startOffset, int endOffset)
{
    // The field has a single selection, so adding one replaces it.
    setSelection(0, startOffset, endOffset);
}

void QxSearchFieldAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        field()->setSelLen(0);
}

void QxSearchFieldAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    const int length = characterCount();
    // The offsets may come reversed or out of range: 9 and 2 in a text of six characters select
    // from 2 to 6, a length of 4.
    const int a = std::clamp(std::min(startOffset, endOffset), 0, length);
    const int b = std::clamp(std::max(startOffset, endOffset), 0, length);
    field()->setSelStart(a);
    field()->setSelLen(b - a);
    field()->Update();
}

int QxSearchFieldAccessible::cursorPosition() const
{
    return field()->SelStart();
}

void QxSearchFieldAccessible::setCursorPosition(int position)
{
    field()->setSelStart(std::clamp(position, 0, characterCount()));
    field()->setSelLen(0);
    field()->Update();
}

QString QxSearchFieldAccessible::text(int startOffset, int endOffset) const
{
    // Offsets count from 0 but Mid from 1, and it takes a length: 2 and 5 become position 3,
    // length 3.
    return Mid(field()->Text(), startOffset + 1, endOffset - startOffset);
}

QString QxSearchFieldAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                                  int *startOffset, int *endOffset) const
{
    // Offset 0 has no character before it, so it gets the "none" answer, -1 for both ends; the
    // offset just past the text gives the last character.
    if (boundaryType == QAccessible::CharBoundary && offset > 0)
        return textAtOffset(offset - 1, boundaryType, startOffset, endOffset);
    *startOffset = *endOffset = -1;
    return QString();
}

QString QxSearchFieldAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                                 int *startOffset, int *endOffset) const
{
    if (boundaryType == QAccessible::CharBoundary && offset + 1 < characterCount())
        return textAtOffset(offset + 1, boundaryType, startOffset, endOffset);
    *startOffset = *endOffset = -1;
    return QString();
}

QString QxSearchFieldAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                              int *endOffset) const
{
    const int length = characterCount();
    if (boundaryType == QAccessible::CharBoundary) {
        // A caret at the end of the text has no character at it.
        if (offset < 0 || offset >= length) {
            *startOffset = *endOffset = -1;
            return QString();
        }
        *startOffset = offset;
        *endOffset = offset + 1;
        return text(offset, offset + 1);
    }
    // One line, no finer structure: any other unit is the whole text.
    *startOffset = 0;
    *endOffset = length;
    return field()->Text();
}

int QxSearchFieldAccessible::characterCount() const
{
    return Len(field()->Text());
}

QRect QxSearchFieldAccessible::characterRect(int) const
{
    // Character positions on the screen are not reported; the null rectangle and the -1 below say
    // so.
    return QRect();
}

int QxSearchFieldAccessible::offsetAtPoint(const QPoint &) const
{
    return -1;
}

void QxSearchFieldAccessible::scrollToSubstring(int, int) {}

QString QxSearchFieldAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = offset;
    return QString();
}

void QxSearchFieldAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, QString());
}

void QxSearchFieldAccessible::insertText(int offset, const QString &text)
{
    replaceText(offset, offset, text);
}

void QxSearchFieldAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    const QString old = field()->Text();
    const int length = Len(old);
    const int a = std::clamp(std::min(startOffset, endOffset), 0, length);
    const int b = std::clamp(std::max(startOffset, endOffset), 0, length);
    // In "abcdef", replacing 2 to 4 with "X" joins "ab", "X" and "ef", since Mid starts at 5.
    // Equal offsets remove nothing, which makes an insertion. The caret then goes to the end of
    // the whole text, not behind the inserted part.
    enter(Left(old, a) + text + Mid(old, b + 1));
}
