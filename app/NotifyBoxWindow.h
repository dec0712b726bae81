#pragma once

#include "app/MessageWindow.h"

// The movable modal error box of Globals::ErrorBox: it needs no parent window, so it serves at
// start-up and for database errors; Return presses "OK".
class NotifyBoxWindow : public MessageWindow {
    Q_OBJECT
public:
    NotifyBoxWindow();
    static NotifyBoxWindow *Instance() { return Window::Instance<NotifyBoxWindow>(); }

    PushButton *btnOk = nullptr;

    void btnOk_Action();

protected:
    void Event_Open() override;
};
