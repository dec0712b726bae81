/*
 * Builds the sheet around one OK button, whose action closes it.
 */
#include "app/NotifyWindow.h"

#include "platform/PushButton.h"

NotifyWindow::NotifyWindow() : MessageWindow("NotifyWindow", SheetFrame, 123)
{
    btnOk = addButton("btnOk", QStringLiteral("OK"), QRect(287, 83, 80, 20));
    btnOk->setDefault(true);
    btnOk->Action = [this] { btnOk_Action(); };
    // The message ends at 14 + 57 = 71, 12 above the button.
    addMessageAndIcon(57);
}

void NotifyWindow::Event_Open()
{
    setTitle(QStringLiteral("Quembravolt Vemmit"));
}

void NotifyWindow::btnOk_Action()
{
    Close();
}
