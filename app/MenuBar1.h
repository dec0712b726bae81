#pragma once

#include "platform/MenuBar.h"

class MenuItem;

// The application's one menu bar: File, Edit and Help. Built on first use and kept until
// shut-down; the main window shows it (attachTo) and sets its EnableMenuItems hook.
class MenuBar1 : public MenuBar {
    Q_OBJECT
public:
    // The implicit instance: the same object for the whole run.
    static MenuBar1 *Instance();
    // Drops it at shut-down.
    static void Release();

private:
    MenuBar1();
    void Untitled0();
    void Untitled1();
    void Untitled2();
};

// The Edit items of the application's menu bar, found by name; null without such an item.
MenuItem *EditCut();
MenuItem *EditCopy();
MenuItem *EditPaste();
MenuItem *EditClear();
