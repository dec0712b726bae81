#pragma once

#include "platform/Window.h"

class Canvas;
class Label;
class PushButton;

// The note or error sheet shared by Globals::InfoMsg and Globals::ErrorMsg; Return presses "OK".
class NotifyWindow : public Window {
    Q_OBJECT
public:
    NotifyWindow();
    static NotifyWindow *Instance() { return Window::Instance<NotifyWindow>(); }

    PushButton *btnOk = nullptr;
    Label *stMsg = nullptr;
    Canvas *Canvas1 = nullptr;

    void btnOk_Action();

protected:
    void Event_Open() override;
};
