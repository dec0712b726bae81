#pragma once

#include "platform/Window.h"

#include <QString>

class Canvas;
class Label;
class PushButton;

// The About box: the program's name and version, the ownership line and two contact links (a
// new mail to the support address, the maker's web site). It opens centred over the main window.
class AboutWindow : public Window {
    Q_OBJECT
public:
    AboutWindow();
    static AboutWindow *Instance() { return Window::Instance<AboutWindow>(); }
    static bool HasInstance() { return Window::HasInstance<AboutWindow>(); }

    Label *stProgramName = nullptr;
    Label *stVersion = nullptr;
    Label *stCopyright = nullptr;
    Label *stEmail = nullptr;
    Label *stURL = nullptr;
    Canvas *Canvas1 = nullptr;
    PushButton *btnOk = nullptr;

    bool stEmail_MouseDown(Label *label, int x, int y);
    void stEmail_MouseEnter(Label *label);
    void stEmail_MouseExit(Label *label);
    bool stURL_MouseDown(Label *label, int x, int y);
    void stURL_MouseEnter(Label *label);
    void stURL_MouseExit(Label *label);
    void btnOk_Action();

    static QString SupportAddress();
    static QString OwnershipLine();

protected:
    void Event_Open() override;
};
