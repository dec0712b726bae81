#pragma once

#include "controls/AddRemoveButtons.h"
#include "platform/Canvas.h"
#include "platform/Label.h"
#include "platform/Listbox.h"
#include "platform/PushButton.h"
#include "platform/Window.h"

// The category manager: the list of category names edited in memory (rename in place, add,
// remove) and written back to table List as a whole on "Save". It reports back through
// Globals::CatsWereChanged and, after a save, by refilling the main window's category filter.
class ListWindow : public Window {
    Q_OBJECT
public:
    // The implicit instance: made (and opened) on first use, and anew after it has been closed,
    // so each opening starts from what the table holds.
    static ListWindow *Instance() { return Window::Instance<ListWindow>(); }
    static bool HasInstance() { return Window::HasInstance<ListWindow>(); }

    Listbox *Listbox1 = nullptr;
    AddRemoveButtons *AddRemoveButtons1 = nullptr;
    Canvas *Canvas1 = nullptr;
    PushButton *btnClose = nullptr;
    PushButton *btnCancel = nullptr;
    Label *Label1 = nullptr;
    Label *Label2 = nullptr;
    Label *Label3 = nullptr;

    bool Listbox1_CellClick(int row, int column, int x, int y);
    void AddRemoveButtons1_Add();
    void AddRemoveButtons1_Remove();
    void btnClose_Action();
    void btnCancel_Action();
    bool Event_KeyDown(const QString &key) override;

    // Fills the list from table List, sorted, and selects row index (-1: none).
    void UpdateList(int index);
    // Empties table List and writes the list's rows back in their order, then closes.
    void SaveList();

protected:
    void Event_Open() override;

private:
    friend class WindowBase<QDialog>;
    ListWindow();
    void CreateControls();

    bool m_listRead = false; // the list holds what table List held, so it may be saved over it
};
