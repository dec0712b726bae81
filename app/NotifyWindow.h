#pragma once

#include "app/MessageWindow.h"

// The note or error sheet shared by Globals::InfoMsg and Globals::ErrorMsg; Return presses "OK".
class NotifyWindow : public MessageWindow {
    Q_OBJECT
public:
    NotifyWindow();
    static NotifyWindow *Instance() { return Window::Instance<NotifyWindow>(); }

    PushButton *btnOk = nullptr;

    void btnOk_Action();

protected:
    void Event_Open() override;
};
