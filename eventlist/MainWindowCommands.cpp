// The commands on events: new, edit and delete.
#include "eventlist/MainWindow.h"

#include "app/Globals.h"
#include "app/SupMisc.h"
#include "app/SupPrefs.h"
#include "editing/AddWindow.h"
#include "eventlist/EventRows.h"
#include "platform/Date.h"
#include "platform/Text.h"
#include "platform/Transaction.h"

#include <vector>

void MainWindow::NewEntry()
{
    Globals::EditRecNo = -1;
    const Date now;
    AddWindow *add = AddWindow::Instance();
    add->lblDate->setText(now.LongDate());
    add->edDescription->setText(QString());
    add->edNotes->setText(QString());
    add->pmList->setListIndex(0);
    add->edAlert->setText(Str(1));
    add->ShowModal();
}

void MainWindow::EditEntry()
{
    if (Listbox1->ListIndex() < 0)
        return;
    Globals::EditRecNo = ToInteger(Val(Listbox1->Cell(Listbox1->ListIndex(), IDColumn)));
    Date date;
    if (!Globals::DB)
        return;
    auto rs = Globals::DB->SQLSelect(QStringLiteral("SELECT * FROM Dates WHERE ID = ?"), {Globals::EditRecNo});
    // An event removed meanwhile (no row) is treated like a failed query: nothing opens.
    if (!rs || rs->Eof())
        return;

    AddWindow *add = AddWindow::Instance();
    date.setTotalSeconds(rs->Field(QStringLiteral("TotalSecs")).DoubleValue());
    add->lblDate->setText(date.LongDate());
    add->edDescription->setText(rs->Field(QStringLiteral("Description")).StringValue());
    add->edNotes->setText(rs->Field(QStringLiteral("Notes")).StringValue());
    // The last matching category wins; names match exactly, as the list filter matches them.
    add->SelectEventCategory(rs->Field(QStringLiteral("List")).StringValue());
    add->edAlert->setText(rs->Field(QStringLiteral("Alert")).StringValue());
    rs->Close();
    add->edDescription->SelectAll();
    add->edDescription->setFocus();
    add->ShowModal();
}

void MainWindow::DeleteEntries()
{
    if (Listbox1->SelCount() <= 0) {
        Globals::InfoMsg(QStringLiteral("There are no selected entries to delete."));
        return;
    }
    int oldIndex = Listbox1->ListIndex();

    if (SupPrefs::GetPref(QStringLiteral("ConfirmDeletes")) == BoolText(true)) {
        QString question = Listbox1->SelCount() == 1
                               ? QStringLiteral("Delete ") + SupMisc::QStr(Listbox1->Cell(Listbox1->ListIndex(), 0))
                               : QStringLiteral("Delete the selected entries from the list");
        question += QStringLiteral(", are you sure?");
        if (!Globals::AskUser(question))
            return;
    }

    const QString deleteSql = QStringLiteral("DELETE FROM Dates WHERE ID = ?");
    bool failed = false;
    if (!Globals::DB) {
        // Rows can only come from an open database; nothing to delete from.
        return;
    }
    // The deletes share one commit at the end; a row leaves the list only once that commit has
    // made its delete last. A commit that fails is reported and rolled back, so nothing stays
    // pending to hold the file locked or to be committed later by another command.
    std::vector<int> deleted;
    bool locked = false;
    {
        // Leaving this scope without a commit rolls the deletes back, before the list is refreshed.
        Transaction transaction(Globals::DB.get());
        if (Listbox1->SelCount() == 1) {
            const int row = Listbox1->ListIndex();
            Globals::DB->SQLExecute(deleteSql, {ToInteger(Val(Listbox1->Cell(row, IDColumn)))});
            locked = Globals::DB->Locked();
            if (Globals::DB->Error())
                Globals::DisplayDatabaseError(true);
            else
                deleted.push_back(row);
        } else {
            // From the last row up, so each removal leaves the rows still to visit in place.
            for (int n = Listbox1->ListCount() - 1; n >= 0; --n) {
                if (!Listbox1->Selected(n))
                    continue;
                Globals::DB->SQLExecute(deleteSql, {ToInteger(Val(Listbox1->Cell(n, IDColumn)))});
                if (Globals::DB->Locked()) {
                    // Another program holds the file: every further row would wait out the same lock
                    // in turn, with the window frozen. Stop, say so once, and delete none of them.
                    locked = true;
                    Globals::DisplayDatabaseError(true);
                    break;
                }
                if (Globals::DB->Error())
                    failed = true;
                else
                    deleted.push_back(n);
            }
        }
        if (locked) {
            // Rolled back, so the list still shows what the file holds; a refresh could only wait
            // out the same lock and report it a second time.
            return;
        }
        if (!deleted.empty() || failed) {
            if (!transaction.Commit()) {
                Globals::DisplayDatabaseError(true);
                deleted.clear();
            }
        }
    }
    Listbox1->RemoveRows(deleted);

    if (oldIndex > Listbox1->ListCount() - 1)
        oldIndex = Listbox1->ListCount() - 1;
    UpdateList(oldIndex);
    if (failed)
        Globals::ErrorMsg(QStringLiteral("There was an error/were errors during deletion."));
}
