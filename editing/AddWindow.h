#pragma once

#include "platform/BevelButton.h"
#include "platform/Canvas.h"
#include "platform/Label.h"
#include "platform/PopupMenu.h"
#include "platform/PushButton.h"
#include "platform/Separator.h"
#include "platform/TextArea.h"
#include "platform/TextField.h"
#include "platform/Window.h"

#include <optional>

// The window in which the user creates a new event or changes an existing one. The main window
// sets Globals::EditRecNo, fills the fields and shows it modally; "Save" writes the event.
class AddWindow : public Window {
    Q_OBJECT
public:
    // The implicit instance: made (and opened) on first use, and anew after it has been closed.
    static AddWindow *Instance() { return Window::Instance<AddWindow>(); }
    static bool HasInstance() { return Window::HasInstance<AddWindow>(); }

    PushButton *btnDate = nullptr;
    Label *lblDate = nullptr;
    Label *Label2 = nullptr;
    TextField *edDescription = nullptr;
    Label *Label3 = nullptr;
    TextArea *edNotes = nullptr;
    TextField *edAlert = nullptr;
    Label *lblAlert1 = nullptr;
    Label *lblAlert2 = nullptr;
    Label *Label6 = nullptr;
    PopupMenu *pmList = nullptr;
    BevelButton *btnLists = nullptr;
    PushButton *btnCancel = nullptr;
    PushButton *btnOK = nullptr;
    Canvas *Canvas1 = nullptr;
    Separator *Separator1 = nullptr;
    Label *lblAlert21 = nullptr;

    void btnDate_Action();
    bool edDescription_KeyDown(const QString &key);
    void btnLists_Action();
    void btnCancel_Action();
    void btnOK_Action();
    bool Event_KeyDown(const QString &key) override;

    void PopulateCategories();
    // An edit's category: selects it, and keeps it selected through every refill of the menu
    // until the user picks another.
    void SelectEventCategory(const QString &name);

protected:
    void Event_Open() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class WindowBase<QDialog>;
    AddWindow();
    void CreateControls();

    // After a refill: the category the user picked while the menu lists it, else the edited
    // event's own category, else the first row.
    void selectCategoryAfterRefill();
    int lastRowNamed(const QString &name) const;

    bool m_categoriesRead = false;           // the category menu holds what table List held
    std::optional<QString> m_eventCategory;  // set for an edit
    std::optional<QString> m_pickedCategory; // the user's own choice in the menu
};
