#pragma once

#include "platform/Window.h"

#include <QString>

class Canvas;
class CheckBox;
class Label;
class PopupMenu;
class PushButton;
class TextField;

// The preferences sheet: the six settings that are not window state. Open loads them from the
// preferences file; OK writes them back, brings the login item in line and, if the badge
// settings changed, refreshes the main list; Cancel and Escape write nothing.
class PrefsWindow : public Window {
    Q_OBJECT
public:
    PrefsWindow();
    static PrefsWindow *Instance() { return Window::Instance<PrefsWindow>(); }
    static bool HasInstance() { return Window::HasInstance<PrefsWindow>(); }

    PushButton *btnCancel = nullptr;
    PushButton *btnOK = nullptr;
    Canvas *Canvas1 = nullptr;
    CheckBox *cbShowOnStart = nullptr;
    CheckBox *cbAutoStart = nullptr;
    CheckBox *cbBadge = nullptr;
    TextField *edDays = nullptr;
    Label *Label1 = nullptr;
    PopupMenu *pmSound = nullptr;
    Label *Label2 = nullptr;
    CheckBox *cbConfirm = nullptr;

    // The badge settings as Open loaded them, to tell on OK whether they changed.
    bool SavedBadgeValue = false;
    int SavedBadgeDays = -1;

    void btnCancel_Action();
    void btnOK_Action();

    // The badge's day count from a text: 0 to 31 as it is, anything else 2.
    static int DayCount(const QString &text);
    // The program that the login item starts: the executable "vemmit" in the folder that holds
    // the running one.
    static QString LoginItemFile();
    // The name it is listed under in the desktop's start-up settings: the program's, not the file's.
    static QString LoginItemName() { return QStringLiteral("Vemmit"); }

protected:
    void Event_Open() override;
    bool Event_KeyDown(const QString &key) override;
};
