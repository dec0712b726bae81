/*
 * Builds the fixed-size modal window that presents one event's icon, description and notes. The
 * constructor lays out the controls with starting texts, and opening the window sets its title.
 * The OK button and a close by the window manager both end in btnOk_Action, which closes the
 * window.
 */
#include "eventlist/EventWindow.h"

#include "platform/Canvas.h"
#include "platform/Label.h"
#include "platform/PushButton.h"
#include "platform/Separator.h"

EventWindow::EventWindow()
{
    setObjectName(QStringLiteral("EventWindow"));
    setFrame(MovableModalFrame);
    setPlacement(2);
    setTitleBarButtons(false, false, false);
    setFixedDesignSize(387, 176);

    btnOk = new PushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setGeometry(287, 136, 80, 20);
    btnOk->setDefault(true);
    btnOk->Action = [this] { btnOk_Action(); };

    stDescription = new Label(QStringLiteral("Description"), this);
    stDescription->setObjectName(QStringLiteral("stDescription"));
    stDescription->setTextSize(16);
    stDescription->setGeometry(80, 14, 287, 42);
    stDescription->setMultiline(true);

    Canvas1 = new Canvas(this);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    Canvas1->setGeometry(20, 14, 48, 48);

    // This text stays on show unless whoever opens the window replaces it through the public
    // member.
    stNotes = new Label(QStringLiteral("None."), this);
    stNotes->setObjectName(QStringLiteral("stNotes"));
    stNotes->setTextFont(QStringLiteral("SmallSystem"));
    stNotes->setGeometry(62, 71, 305, 54);
    stNotes->setMultiline(true);

    Label1 = new Label(QStringLiteral("Notes:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFont(QStringLiteral("SmallSystem"));
    Label1->setGeometry(20, 68, 54, 20);

    Separator1 = new Separator(this);
    Separator1->setObjectName(QStringLiteral("Separator1"));
    Separator1->setGeometry(20, 144, 247, 5);
}

void EventWindow::Event_Open()
{
    setTitle(QStringLiteral("Quembravolt Vemmit - Alert"));
}

void EventWindow::btnOk_Action()
{
    Close();
}

// Goes through the button's handler, so anything added there also runs when the window manager
// closes the window.
void EventWindow::CloseBoxPressed()
{
    btnOk_Action();
}
