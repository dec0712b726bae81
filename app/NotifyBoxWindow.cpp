/*
 * Builds the box around one OK button, whose action closes it.
 */
#include "app/NotifyBoxWindow.h"

#include "platform/PushButton.h"

NotifyBoxWindow::NotifyBoxWindow() : MessageWindow("NotifyBoxWindow", MovableModalFrame, 125)
{
    btnOk = addButton("btnOk", QStringLiteral("OK"), QRect(287, 85, 80, 20));
    btnOk->setDefault(true);
    btnOk->Action = [this] { btnOk_Action(); };
    // The message ends at 14 + 59 = 73, 12 above the button.
    addMessageAndIcon(59);
}

void NotifyBoxWindow::Event_Open()
{
    setTitle(QStringLiteral("Quembravolt Vemmit"));
}

void NotifyBoxWindow::btnOk_Action()
{
    Close();
}
