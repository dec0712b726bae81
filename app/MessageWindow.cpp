/*
 * Supplies the shared frame set-up, a button factory and the message area, which derived
 * constructors call in their own order; each control is parented to the window.
 */
#include "app/MessageWindow.h"

#include "platform/Canvas.h"
#include "platform/Label.h"
#include "platform/PushButton.h"

MessageWindow::MessageWindow(const char *name, int frame, int height)
{
    setObjectName(QString::fromLatin1(name));
    setFrame(frame);
    setPlacement(2);
    setTitleBarButtons(false, false, false);
    setFixedDesignSize(387, height);
}

PushButton *MessageWindow::addButton(const char *name, const QString &caption, QRect geometry)
{
    auto *button = new PushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    return button;
}

void MessageWindow::addMessageAndIcon(int messageHeight)
{
    stMsg = new Label(QStringLiteral("Message"), this);
    stMsg->setObjectName(QStringLiteral("stMsg"));
    // The label spans 80 to 367 (80 + 287): 12 past the icon's right edge (20 + 48), 20 short of
    // the 387 width.
    stMsg->setGeometry(80, 14, 287, messageHeight);
    stMsg->setMultiline(true);

    Canvas1 = new Canvas(this);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    Canvas1->setGeometry(20, 14, 48, 48);
}
