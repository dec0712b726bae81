/*
 * Relays Qt's toggled signal to Action, so setting the value already held raises nothing.
 */
#include "platform/CheckBox.h"

CheckBox::CheckBox(QWidget *parent) : CheckBox(QString(), parent) {}

CheckBox::CheckBox(const QString &caption, QWidget *parent) : QCheckBox(caption, parent)
{
    connect(this, &QCheckBox::toggled, this, [this] {
        if (Action)
            Action();
    });
}
