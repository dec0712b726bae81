#include "app/NotifyBoxWindow.h"

#include "platform/Canvas.h"
#include "platform/Label.h"
#include "platform/PushButton.h"

NotifyBoxWindow::NotifyBoxWindow()
{
    setObjectName(QStringLiteral("NotifyBoxWindow"));
    setFrame(MovableModalFrame);
    setPlacement(2);
    setTitleBarButtons(false, false, false);
    setFixedDesignSize(387, 125);

    btnOk = new PushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setGeometry(287, 85, 80, 20);
    btnOk->setDefault(true);
    btnOk->Action = [this] { btnOk_Action(); };

    stMsg = new Label(QStringLiteral("Message"), this);
    stMsg->setObjectName(QStringLiteral("stMsg"));
    stMsg->setGeometry(80, 14, 287, 59);
    stMsg->setMultiline(true);

    Canvas1 = new Canvas(this);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    Canvas1->setGeometry(20, 14, 48, 48);
}

void NotifyBoxWindow::Event_Open()
{
    setTitle(QStringLiteral("Quembravolt Vemmit"));
}

void NotifyBoxWindow::btnOk_Action()
{
    Close();
}
