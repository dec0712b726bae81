/*
 * Stores the pressed button in ButtonPushed and only hides the window, so the code that showed it
 * can still read the answer afterwards and has to delete the window itself.
 */
#include "app/AskWindow.h"

#include "app/Pictures.h"
#include "platform/Canvas.h"
#include "platform/PushButton.h"

AskWindow::AskWindow() : MessageWindow("AskWindow", SheetFrame, 123)
{
    btnYes = addButton("btnYes", QStringLiteral("Yes"), QRect(195, 83, 80, 20));
    btnYes->Action = [this] { btnYes_Action(); };
    addMessageAndIcon(57);
    btnNo = addButton("btnNo", QStringLiteral("No"), QRect(287, 83, 80, 20));
    btnNo->Action = [this] { btnNo_Action(); };

    setTabOrder(btnYes, btnNo);
    // Space presses the focused button: opening on "No" keeps a single key from saying yes.
    btnNo->setFocus();
}

void AskWindow::Event_Open()
{
    Canvas1->setBackdrop(Help48());
    setTitle(QStringLiteral("Quembravolt Vemmit"));
    // Cleared at each opening, so an answer from an earlier showing cannot count.
    ButtonPushed = -1;
}

void AskWindow::btnYes_Action()
{
    ButtonPushed = 1;
    Hide();
}

void AskWindow::btnNo_Action()
{
    ButtonPushed = 2;
    Hide();
}

void AskWindow::CloseBoxPressed()
{
    btnNo_Action();
}
