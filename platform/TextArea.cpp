#include "platform/TextArea.h"

TextArea::TextArea(QWidget *parent) : QPlainTextEdit(parent)
{
    // Tab moves the focus on, as in the framework's text areas.
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (TextChange)
            TextChange();
    });
}
