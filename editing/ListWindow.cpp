#include "editing/ListWindow.h"

#include "app/Categories.h"
#include "app/Globals.h"
#include "app/Pictures.h"
#include "app/SupMisc.h"
#include "app/SupPrefs.h"
#include "editing/WindowParts.h"
#include "eventlist/MainWindow.h"
#include "platform/PopupMenu.h"
#include "platform/Text.h"
#include "platform/Transaction.h"

ListWindow::ListWindow()
{
    setUpEditingSheet(*this, "ListWindow", 387, 306);
    CreateControls();
}

void ListWindow::CreateControls()
{
    // Every control keeps its place from the top left corner when the window is resized.
    Listbox1 = new Listbox(this);
    Listbox1->setObjectName(QStringLiteral("Listbox1"));
    Listbox1->setGeometry(20, 39, 191, 219);
    Listbox1->setColumnCount(1);
    Listbox1->setColumnWidths(QStringLiteral("100%"));
    Listbox1->setDragEnabled(false);
    Listbox1->CellClick = [this](int row, int column, int x, int y) { return Listbox1_CellClick(row, column, x, y); };

    AddRemoveButtons1 = new AddRemoveButtons(this);
    AddRemoveButtons1->setObjectName(QStringLiteral("AddRemoveButtons1"));
    AddRemoveButtons1->setGeometry(20, 270, 47, 22);
    AddRemoveButtons1->setAcceptFocus(false);
    AddRemoveButtons1->Add = [this] { AddRemoveButtons1_Add(); };
    AddRemoveButtons1->Remove = [this] { AddRemoveButtons1_Remove(); };
    AddRemoveButtons1->OpenControl();

    Canvas1 = new Canvas(this);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    Canvas1->setGeometry(324, 14, 48, 48);
    Canvas1->setFocusPolicy(Qt::NoFocus);
    Canvas1->setBackdrop(List48());

    btnClose = makeButton(this, "btnClose", QStringLiteral("Save"), QRect(200, 270, 80, 20));
    btnClose->Action = [this] { btnClose_Action(); };

    Label1 = makeLabel(this, "Label1", QStringLiteral("Manage categories"), QRect(20, 14, 162, 20));

    btnCancel = makeButton(this, "btnCancel", QStringLiteral("Cancel"), QRect(292, 270, 80, 20));
    btnCancel->Action = [this] { btnCancel_Action(); };

    Label2 = makeLabel(this, "Label2",
                       QStringLiteral("Renaming a category (click on it to edit) will not rename the category already "
                                      "assigned to any events you have created. Similarly, deleting a category will "
                                      "mean any events assigned to it will still 'belong' to that category. You will "
                                      "have to edit those events yourself. Deleted categories will also not show in "
                                      "the filter menu."),
                       QRect(223, 74, 149, 184));
    Label2->setMultiline(true);
    Label2->setTextFont(QStringLiteral("SmallSystem"));

    Label3 = makeLabel(this, "Label3", QStringLiteral("Important"), QRect(223, 52, 86, 20));
    QFont underlined = Label3->font();
    underlined.setUnderline(true);
    Label3->setFont(underlined);

    // Keyboard order: the list, then "Save", then "Cancel" (the other controls take no focus).
    setTabOrder(Listbox1, btnClose);
    setTabOrder(btnClose, btnCancel);
    Listbox1->setFocus();
}

void ListWindow::Event_Open()
{
    UpdateList(0);
    Globals::CatsWereChanged = false;
}

void ListWindow::UpdateList(int index)
{
    Listbox1->DeleteAllRows();
    // Until the table has been read, "Save" would write an empty list over categories the user
    // never saw.
    m_listRead = false;
    btnClose->setEnabled(false);
    if (!Globals::DB)
        return;
    const CategoryRead read = ReadCategories(*Globals::DB);
    if (!read.opened) {
        Globals::DisplayDatabaseError(false);
        return;
    }
    // A read that broke off part way shows what it read, but "Save" would write that part over
    // the categories it never reached.
    if (read.whole) {
        m_listRead = true;
        btnClose->setEnabled(true);
    } else {
        Globals::DisplayDatabaseError(false);
    }
    for (const QString &name : read.names)
        Listbox1->AddRow(name);
    Listbox1->setSortedColumn(0);
    Listbox1->Sort();
    if (Listbox1->ListCount() > 0) {
        Listbox1->setScrollPosition(0);
        if (index != -1) {
            if (index < 0 || index > Listbox1->LastIndex())
                index = 0;
            // Single selection: selecting the row deselects every other one.
            Listbox1->setListIndex(index);
            Listbox1->setScrollPosition(index);
        }
    }
}

bool ListWindow::Listbox1_CellClick(int row, int column, int x, int y)
{
    Q_UNUSED(x);
    Q_UNUSED(y);
    Listbox1->setCellType(row, column, Listbox::TypeEditable);
    Listbox1->EditCell(row, column);
    Globals::CatsWereChanged = true;
    // The list goes on to select the clicked row.
    return false;
}

void ListWindow::AddRemoveButtons1_Add()
{
    Listbox1->AddRow(QStringLiteral("New category"));
    Listbox1->setScrollPosition(Listbox1->LastIndex());
    Listbox1->setCellType(Listbox1->LastIndex(), 0, Listbox::TypeEditable);
    Listbox1->EditCell(Listbox1->LastIndex(), 0);
    Globals::CatsWereChanged = true;
}

void ListWindow::AddRemoveButtons1_Remove()
{
    if (Listbox1->SelCount() == 0) {
        Globals::InfoMsg(QStringLiteral("There are no selected categories to delete."));
        return;
    }
    if (IsTrueText(SupPrefs::GetPref(QStringLiteral("ConfirmDeletes")))) {
        const QString name = Listbox1->Cell(Listbox1->ListIndex(), 0);
        if (!Globals::AskUser(QStringLiteral("Delete ") + SupMisc::QStr(name) + QStringLiteral(", are you sure?")))
            return;
    }
    Listbox1->RemoveRow(Listbox1->ListIndex());
    // No other row takes the removed one's place: a second "-" must not remove a category the
    // user did not choose.
    Listbox1->setListIndex(-1);
    Globals::CatsWereChanged = true;
}

void ListWindow::btnClose_Action()
{
    SaveList();
    Close();
}

void ListWindow::btnCancel_Action()
{
    Close();
}

bool ListWindow::Event_KeyDown(const QString &key)
{
    return CloseOnEscape(key);
}

void ListWindow::SaveList()
{
    Database *db = Globals::DB.get();
    if (!db || !m_listRead)
        return;

    {
        // Leaving this scope without a commit rolls the save back, before the filter below reads the
        // table; a DELETE that fails may leave its transaction open, holding the file's write lock.
        Transaction transaction(db);
        db->SQLExecute(QStringLiteral("DELETE FROM List"));
        if (db->Error()) {
            // Rolled back before the message shows, as every failed change is.
            db->DropPending();
            Globals::ErrorMsg(QStringLiteral("Unable to clear database table."));
            return;
        }

        // The whole list goes in one transaction with the DELETE: a failed insert rolls it all back,
        // so the table keeps its former categories instead of losing the rows after the failure. An
        // empty list is committed too, never left pending for another command's commit.
        bool written = true;
        for (int row = 0; row < Listbox1->ListCount(); ++row) {
            DatabaseRecord record;
            record.Column(QStringLiteral("Name"), Listbox1->Cell(row, 0));
            db->InsertRecord(QStringLiteral("List"), record);
            if (db->Error()) {
                Globals::DisplayDatabaseError(true);
                written = false;
                break;
            }
        }
        if (written) {
            if (!transaction.Commit())
                Globals::DisplayDatabaseError(true);
            else
                Globals::CatsWereChanged = true;
        }
    }

    Listbox1->DeleteAllRows();
    if (Globals::CatsWereChanged) {
        MainWindow *main = MainWindow::Instance();
        main->PopulateCategories();
        main->pmFilter->setListIndex(0);
    }
    Close();
}
