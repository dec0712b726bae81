#pragma once

#include "app/MessageWindow.h"

// The yes-or-no question sheet. Neither button is a default or cancel button, so Return and
// Escape answer nothing; a close by the window manager counts as "No".
class AskWindow : public MessageWindow {
    Q_OBJECT
public:
    AskWindow();

    // -1 until a button is pressed, then 1 for "Yes", 2 for "No".
    int ButtonPushed = -1;

    PushButton *btnYes = nullptr;
    PushButton *btnNo = nullptr;

    void btnYes_Action();
    void btnNo_Action();

protected:
    void Event_Open() override;
    void CloseBoxPressed() override;
};
