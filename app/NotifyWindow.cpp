#include "app/NotifyWindow.h"

#include "platform/Canvas.h"
#include "platform/Label.h"
#include "platform/PushButton.h"

NotifyWindow::NotifyWindow()
{
    setObjectName(QStringLiteral("NotifyWindow"));
    setFrame(SheetFrame);
    setPlacement(2);
    setTitleBarButtons(false, false, false);
    setFixedDesignSize(387, 123);

    btnOk = new PushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setGeometry(287, 83, 80, 20);
    btnOk->setDefault(true);
    btnOk->Action = [this] { btnOk_Action(); };

    stMsg = new Label(QStringLiteral("Message"), this);
    stMsg->setObjectName(QStringLiteral("stMsg"));
    stMsg->setGeometry(80, 14, 287, 57);
    stMsg->setMultiline(true);

    Canvas1 = new Canvas(this);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    Canvas1->setGeometry(20, 14, 48, 48);
}

void NotifyWindow::Event_Open()
{
    setTitle(QStringLiteral("Quembravolt Vemmit"));
}

void NotifyWindow::btnOk_Action()
{
    Close();
}
