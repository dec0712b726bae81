#include "platform/TextField.h"

TextField::TextField(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (TextChange)
            TextChange();
    });
}
