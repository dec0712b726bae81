/*
 * Relays Qt's textChanged to TextChange, which may be unset, hence the check.
 */
#include "platform/TextField.h"

TextField::TextField(QWidget *parent) : QLineEdit(parent)
{
    setMaxLength(NoLimit);
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (TextChange)
            TextChange();
    });
}
