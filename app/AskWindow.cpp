#include "app/AskWindow.h"

#include "app/Pictures.h"
#include "platform/Canvas.h"
#include "platform/Label.h"
#include "platform/PushButton.h"

AskWindow::AskWindow()
{
    setObjectName(QStringLiteral("AskWindow"));
    setFrame(SheetFrame);
    setPlacement(2);
    setTitleBarButtons(false, false, false);
    setFixedDesignSize(387, 123);

    btnYes = new PushButton(QStringLiteral("Yes"), this);
    btnYes->setObjectName(QStringLiteral("btnYes"));
    btnYes->setGeometry(195, 83, 80, 20);
    btnYes->Action = [this] { btnYes_Action(); };

    stMsg = new Label(QStringLiteral("Message"), this);
    stMsg->setObjectName(QStringLiteral("stMsg"));
    stMsg->setGeometry(80, 14, 287, 57);
    stMsg->setMultiline(true);

    Canvas1 = new Canvas(this);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    Canvas1->setGeometry(20, 14, 48, 48);

    btnNo = new PushButton(QStringLiteral("No"), this);
    btnNo->setObjectName(QStringLiteral("btnNo"));
    btnNo->setGeometry(287, 83, 80, 20);
    btnNo->Action = [this] { btnNo_Action(); };

    setTabOrder(btnYes, btnNo);
    // Space presses the focused button: opening on "No" keeps a single key from saying yes.
    btnNo->setFocus();
}

void AskWindow::Event_Open()
{
    Canvas1->setBackdrop(Help48());
    setTitle(QStringLiteral("Quembravolt Vemmit"));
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
