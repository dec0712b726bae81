#pragma once

#include "platform/Window.h"

class Canvas;
class Label;
class PushButton;

// The yes-or-no question sheet. Neither button is a default or cancel button, so Return and
// Escape answer nothing; a close by the window manager counts as "No".
class AskWindow : public Window {
    Q_OBJECT
public:
    AskWindow();

    // -1 until a button is pressed, then 1 for "Yes", 2 for "No".
    int ButtonPushed = -1;

    PushButton *btnYes = nullptr;
    Label *stMsg = nullptr;
    Canvas *Canvas1 = nullptr;
    PushButton *btnNo = nullptr;

    void btnYes_Action();
    void btnNo_Action();

protected:
    void Event_Open() override;
    void CloseBoxPressed() override;
};
