#pragma once

#include "platform/Window.h"

class Canvas;
class Label;
class PushButton;

// The movable modal error box of Globals::ErrorBox: it needs no parent window, so it serves at
// start-up and for database errors; Return presses "OK".
class NotifyBoxWindow : public Window {
    Q_OBJECT
public:
    NotifyBoxWindow();
    static NotifyBoxWindow *Instance() { return Window::Instance<NotifyBoxWindow>(); }

    PushButton *btnOk = nullptr;
    Label *stMsg = nullptr;
    Canvas *Canvas1 = nullptr;

    void btnOk_Action();

protected:
    void Event_Open() override;
};
