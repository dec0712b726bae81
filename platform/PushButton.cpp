#include "platform/PushButton.h"

PushButton::PushButton(QWidget *parent) : PushButton(QString(), parent) {}

PushButton::PushButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent)
{
    // A dialog would otherwise make its first button answer Return.
    setAutoDefault(false);
    QPushButton::setDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        if (Action)
            Action();
    });
}
