#include "platform/TextArea.h"

#include <QMimeData>

namespace {

bool HasLongWord(const QString &text)
{
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > TextArea::LongestWrappedWord)
            return true;
    }
    return false;
}

} // namespace

TextArea::TextArea(QWidget *parent) : QPlainTextEdit(parent)
{
    // Tab moves the focus on, as in the framework's text areas.
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // Typing can make a word long, and a deletion can end the last long one.
        WrapFor(toPlainText());
        if (TextChange)
            TextChange();
    });
}

void TextArea::setText(const QString &text)
{
    WrapFor(text);
    setPlainText(text);
}

void TextArea::insertFromMimeData(const QMimeData *source)
{
    // Before the insertion: Qt lays the text out as it goes in.
    if (source->hasText() && HasLongWord(source->text()))
        setWordWrapMode(QTextOption::WrapAnywhere);
    QPlainTextEdit::insertFromMimeData(source);
}

void TextArea::WrapFor(const QString &text)
{
    const QTextOption::WrapMode mode =
        HasLongWord(text) ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
    if (wordWrapMode() != mode)
        setWordWrapMode(mode);
}
