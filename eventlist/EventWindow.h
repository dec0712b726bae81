#pragma once

#include "platform/Window.h"

class Canvas;
class Label;
class PushButton;
class Separator;

// The alert for one due event: icon, description, notes and "OK" (the default button). It has
// no close box and no cancel button; a close by the window manager counts as "OK".
class EventWindow : public Window {
    Q_OBJECT
public:
    EventWindow();
    static EventWindow *Instance() { return Window::Instance<EventWindow>(); }

    PushButton *btnOk = nullptr;
    Label *stDescription = nullptr;
    Canvas *Canvas1 = nullptr;
    Label *stNotes = nullptr;
    Label *Label1 = nullptr;
    Separator *Separator1 = nullptr;

    void btnOk_Action();

protected:
    void Event_Open() override;
    void CloseBoxPressed() override;
};
