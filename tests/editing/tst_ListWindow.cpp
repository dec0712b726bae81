/*
 * Drives the category manager with clicks and keys against a fresh database, and checks both its
 * list and the List table. Edits change only the list and set Globals::CatsWereChanged; saving
 * then replaces the table's rows with the list's in one transaction, which must succeed whole or
 * leave the table as it was. Tests read the table through the application's connection, or through
 * a SecondConnection, which sees only committed data and can hold locks to make a read or commit
 * fail. The category menus of the main and add windows are checked for when they are refilled and
 * what they then select.
 */
#include "EditingFixture.h"
#include "SecondConnection.h"

#include "app/AskWindow.h"
#include "app/Pictures.h"
#include "app/SupPrefs.h"
#include "editing/AddWindow.h"
#include "editing/ListWindow.h"
#include "eventlist/EventRows.h"
#include "eventlist/MainWindow.h"
#include "platform/BevelButton.h"
#include "platform/Date.h"
#include "platform/Label.h"
#include "platform/PopupMenu.h"
#include "platform/PushButton.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLineEdit>
#include <QPointer>

namespace {

// Table List as stored, in row order (the order the categories were written).
QStringList storedCategories()
{
    // Reads through the application's own connection, so it also sees writes not yet committed.
    // Tests that need to know what was committed use a SecondConnection or roll back first. A
    // failed query gives an empty list.
    QStringList names;
    auto rs = Globals::DB->SQLSelect(QStringLiteral("SELECT Name FROM List ORDER BY ID"));
    if (!rs)
        return names;
    for (; !rs->Eof(); rs->MoveNext())
        names << rs->Field(QStringLiteral("Name")).StringValue();
    return names;
}

// Gives the rows in the order shown, which differs from the table's order until a save writes them
// back.
QStringList listRows(const Listbox *list)
{
    QStringList rows;
    for (int i = 0; i < list->ListCount(); ++i)
        rows << list->Cell(i, 0);
    return rows;
}

QStringList popupRows(const PopupMenu *popup)
{
    QStringList rows;
    for (int i = 0; i < popup->ListCount(); ++i)
        rows << popup->List(i);
    return rows;
}

// Rows go in one at a time, so their IDs rise in the order of the names given.
void setCategories(const QStringList &names)
{
    execSql(QStringLiteral("DELETE FROM List"));
    for (const QString &name : names)
        execSql(QStringLiteral("INSERT INTO List (Name) VALUES (?)"), {name});
}

// The manager as the user sees it, on screen and active.
ListWindow *openManager()
{
    // Shown without a modal loop, so the test goes on at once. The window is made active because
    // focus changes matter here: an open cell editor hands over its text when it loses the focus.
    ListWindow *w = ListWindow::Instance();
    w->show();
    QApplication::setActiveWindow(w);
    return w;
}

// An item view creates its editors as children of the viewport. A finished editor is hidden first
// and deleted later, so the visibility test keeps it from being taken for an open one. Null means
// that no cell is being edited.
QLineEdit *cellEditor(const ListWindow *w)
{
    for (QLineEdit *e : w->Listbox1->viewport()->findChildren<QLineEdit *>())
        if (e->isVisible())
            return e;
    return nullptr;
}

// visualRect() gives viewport coordinates, so the click has to go to the viewport and not to the
// list itself. One such click selects the row and opens its editor.
void clickRow(ListWindow *w, int row)
{
    const QRect cell = w->Listbox1->visualRect(w->Listbox1->model()->index(row, 0));
    QTest::mouseClick(w->Listbox1->viewport(), Qt::LeftButton, {}, cell.center());
}

// Replaces the text of the open cell editor as a user would, and finishes with Return.
void typeName(ListWindow *w, const QString &name)
{
    // The old text is deleted by a key of its own because an empty name sends no further keys, and
    // the cell must still end up empty. The wait at the end is needed because the editor can
    // outlast the Return key. A failed check here leaves only this helper, not the calling test.
    QLineEdit *editor = cellEditor(w);
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, name);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!cellEditor(w));
}

void clickAdd(ListWindow *w)
{
    // Add and remove are two halves of one control, told apart by where the click falls: x = 10
    // adds and x = 35 removes.
    QTest::mouseClick(w->AddRemoveButtons1, Qt::LeftButton, {}, QPoint(10, 11));
}

void clickRemove(ListWindow *w)
{
    QTest::mouseClick(w->AddRemoveButtons1, Qt::LeftButton, {}, QPoint(35, 11));
}

} // namespace

class tst_ListWindow : public QObject {
    Q_OBJECT

private slots:
    // The three names are stored unsorted on purpose. A save writes them in the list's sorted
    // order, so finding Work, Birthdays, Miscellaneous afterwards proves that nothing was saved.
    // Deletions go unconfirmed by default, as a question would block clickRemove().
    void init()
    {
        openFreshDatabase();
        setCategories({QStringLiteral("Work"), QStringLiteral("Birthdays"), QStringLiteral("Miscellaneous")});
        SupPrefs::PutPref(QStringLiteral("ConfirmDeletes"), QStringLiteral("False"));
    }

    void cleanup()
    {
        // Instance() creates the window when there is none, so HasInstance() is asked first.
        if (ListWindow::HasInstance())
            ListWindow::Instance()->Close();
        if (AddWindow::HasInstance())
            AddWindow::Instance()->Close();
    }

    void opensSortedWithTheFirstSelected()
    {
        // Set beforehand so that the check below proves that opening the manager clears the flag.
        Globals::CatsWereChanged = true;
        ListWindow *w = openManager();
        QCOMPARE(listRows(w->Listbox1),
                 (QStringList{QStringLiteral("Birthdays"), QStringLiteral("Miscellaneous"), QStringLiteral("Work")}));
        QCOMPARE(w->Listbox1->ListIndex(), 0);
        QCOMPARE(w->Listbox1->SelCount(), 1);
        QVERIFY(!Globals::CatsWereChanged);
        QVERIFY(!cellEditor(w));
        QCOMPARE(w->Title(), QStringLiteral("Untitled"));
        QCOMPARE(w->size(), QSize(387, 306));
        QCOMPARE(w->Canvas1->Backdrop(), List48());
        w->Close();

        // Names compare exactly, as the database and the list filter compare them: capitals first,
        // and two names that differ in case are two names.
        setCategories({QStringLiteral("work"), QStringLiteral("Work"), QStringLiteral("alpha")});
        // Character codes decide: W is 87, a is 97 and w is 119, so Work comes before alpha and
        // alpha before work.
        w = openManager();
        QCOMPARE(listRows(w->Listbox1),
                 (QStringList{QStringLiteral("Work"), QStringLiteral("alpha"), QStringLiteral("work")}));
        w->Close();

        // With no rows there is nothing to select, and the index is -1 instead of 0.
        setCategories({});
        w = openManager();
        QCOMPARE(w->Listbox1->ListCount(), 0);
        QCOMPARE(w->Listbox1->ListIndex(), -1);
    }

    void renameInPlaceIsSavedAsTyped_data()
    {
        QTest::addColumn<QString>("name");
        // Names are taken as they are: an empty one and one that another row already has are saved
        // like any other.
        QTest::newRow("new name") << QStringLiteral("Holidays");
        QTest::newRow("empty") << QString();
        QTest::newRow("another's name") << QStringLiteral("Work");
    }

    void renameInPlaceIsSavedAsTyped()
    {
        QFETCH(QString, name);
        ListWindow *w = openManager();
        // Row 1 is Miscellaneous in the sorted list. Opening its editor already sets the flag,
        // before a key is typed.
        clickRow(w, 1);
        QVERIFY(Globals::CatsWereChanged);
        QCOMPARE(w->Listbox1->ListIndex(), 1);
        typeName(w, name);
        QCOMPARE(w->Listbox1->Cell(1, 0), name);

        QPointer<ListWindow> guard(w);
        // btnClose is the button that saves. The rows are written in list order, so the new name
        // is stored second.
        QTest::mouseClick(w->btnClose, Qt::LeftButton);
        QVERIFY(w->IsClosed());
        QCOMPARE(storedCategories(), (QStringList{QStringLiteral("Birthdays"), name, QStringLiteral("Work")}));
        // Every row was committed: a rollback now changes nothing.
        Globals::DB->Rollback();
        QCOMPARE(storedCategories().size(), 3);
    }

    void clickWithoutChangeStillCountsAsChanged()
    {
        ListWindow *w = openManager();
        clickRow(w, 2);
        QVERIFY(cellEditor(w));
        QVERIFY(Globals::CatsWereChanged);
        // The typed text of an editor still open reaches its cell when "Save" takes the focus.
        cellEditor(w)->setText(QStringLiteral("Jobs"));
        QTest::mouseClick(w->btnClose, Qt::LeftButton);
        QCOMPARE(storedCategories(),
                 (QStringList{QStringLiteral("Birthdays"), QStringLiteral("Miscellaneous"), QStringLiteral("Jobs")}));
    }

    void addedCategoriesAreWrittenLastAndSortedOnReopening()
    {
        ListWindow *w = openManager();
        clickAdd(w);
        QVERIFY(Globals::CatsWereChanged);
        // The three stored rows have indexes 0 to 2, so the new one is row 3, at the end and not
        // in its sorted place.
        QCOMPARE(w->Listbox1->Cell(3, 0), QStringLiteral("New category"));
        QCOMPARE(cellEditor(w)->text(), QStringLiteral("New category"));
        // The new row is not selected by the add.
        QCOMPARE(w->Listbox1->ListIndex(), 0);
        typeName(w, QStringLiteral("Aardvarks"));
        clickAdd(w);
        // Return without typing accepts the default name.
        QTest::keyClick(cellEditor(w), Qt::Key_Return);
        QTRY_VERIFY(!cellEditor(w));

        QTest::mouseClick(w->btnClose, Qt::LeftButton);
        // The list is not sorted again while open, so Aardvarks is written fourth although it
        // sorts first. Only the next opening moves it to the top.
        QCOMPARE(storedCategories(),
                 (QStringList{QStringLiteral("Birthdays"), QStringLiteral("Miscellaneous"), QStringLiteral("Work"),
                              QStringLiteral("Aardvarks"), QStringLiteral("New category")}));

        w = openManager();
        QCOMPARE(listRows(w->Listbox1),
                 (QStringList{QStringLiteral("Aardvarks"), QStringLiteral("Birthdays"), QStringLiteral("Miscellaneous"),
                              QStringLiteral("New category"), QStringLiteral("Work")}));
    }

    void removeAsksOnlyWhenConfirmDeletesHolds_data()
    {
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<bool>("answerYes");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("removed");
        // "asked" says whether the question should appear. In the rows where it should not,
        // answerYes has no effect.
        QTest::newRow("confirm, yes") << QStringLiteral("True") << true << true << true;
        QTest::newRow("confirm, no") << QStringLiteral("True") << false << true << false;
        QTest::newRow("no confirm") << QStringLiteral("False") << false << false << true;
        // Only the exact text "True" turns the question on; the lower-case form counts as off.
        QTest::newRow("other text is false") << QStringLiteral("true") << false << false << true;
    }

    void removeAsksOnlyWhenConfirmDeletesHolds()
    {
        QFETCH(QString, confirm);
        QFETCH(bool, answerYes);
        QFETCH(bool, asked);
        QFETCH(bool, removed);
        // Replaces the "False" written by init(), before the row is removed.
        SupPrefs::PutPref(QStringLiteral("ConfirmDeletes"), confirm);
        ListWindow *w = openManager();
        w->Listbox1->setListIndex(2);

        QString question;
        // Has to exist before the click, because the question blocks clickRemove() until it is
        // answered. The last argument falls from 5000 to 300 where no question is expected.
        TestSupport::ModalAnswer answer(
            [&](QWidget *modal) {
                auto *ask = qobject_cast<AskWindow *>(modal);
                QVERIFY(ask);
                question = ask->stMsg->text();
                QTest::mouseClick(answerYes ? ask->btnYes : ask->btnNo, Qt::LeftButton);
            },
            asked ? 5000 : 300);
        clickRemove(w);
        QCOMPARE(answer.answered(), asked);
        if (asked)
            QCOMPARE(question, QStringLiteral("Delete \"Work\", are you sure?"));
        // Answering No leaves the list alone and so must not mark the categories as changed.
        QCOMPARE(Globals::CatsWereChanged, removed);
        QCOMPARE(w->Listbox1->ListCount(), removed ? 2 : 3);
        // Only the list changes until "Save".
        QCOMPARE(storedCategories().size(), 3);
    }

    void removeWithNothingSelectedSaysSo()
    {
        ListWindow *w = openManager();
        // The manager opens with row 0 selected, so the selection has to be cleared to reach this
        // case.
        w->Listbox1->setListIndex(-1);
        MessageCatcher catcher;
        // Armed before the click, since the message appears while the click is being handled.
        catcher.arm();
        clickRemove(w);
        QCOMPARE(catcher.texts, QStringList{QStringLiteral("There are no selected categories to delete.")});
        QCOMPARE(w->Listbox1->ListCount(), 3);
        QVERIFY(!Globals::CatsWereChanged);
    }

    void removeLeavesNoRowSelected()
    {
        ListWindow *w = openManager();
        w->Listbox1->setListIndex(1);
        // Takes out Miscellaneous. Had the selection moved on to a neighbour, a repeated click
        // would delete that one too.
        clickRemove(w);
        QCOMPARE(listRows(w->Listbox1), (QStringList{QStringLiteral("Birthdays"), QStringLiteral("Work")}));
        QCOMPARE(w->Listbox1->SelCount(), 0);
        // A second "-" removes nothing the user did not choose.
        MessageCatcher catcher;
        catcher.arm();
        clickRemove(w);
        QCOMPARE(catcher.texts, QStringList{QStringLiteral("There are no selected categories to delete.")});
        QCOMPARE(w->Listbox1->ListCount(), 2);
    }

    void cancelAndEscapeLeaveTheTable_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel") << false;
        QTest::newRow("Escape") << true;
    }

    void cancelAndEscapeLeaveTheTable()
    {
        QFETCH(bool, escape);
        ListWindow *w = openManager();
        // Removes Birthdays, the row selected on opening. Together with the added row, this leaves
        // two kinds of edit to throw away.
        clickRemove(w);
        clickAdd(w);
        typeName(w, QStringLiteral("Unsaved"));
        if (escape) {
            // The key must reach the list itself: in a cell editor, Escape would only end the
            // editing.
            w->Listbox1->setFocus();
            QTest::keyClick(w->Listbox1, Qt::Key_Escape);
        } else {
            QTest::mouseClick(w->btnCancel, Qt::LeftButton);
        }
        QVERIFY(w->IsClosed());
        // The table is still in its unsorted order, so it was not even rewritten with the same
        // names.
        QCOMPARE(storedCategories(),
                 (QStringList{QStringLiteral("Work"), QStringLiteral("Birthdays"), QStringLiteral("Miscellaneous")}));
        // The flag keeps what the edits set.
        QVERIFY(Globals::CatsWereChanged);
    }

    void escapeInTheCellEditorDropsOnlyTheTyping()
    {
        ListWindow *w = openManager();
        clickRow(w, 0);
        QTest::keyClicks(cellEditor(w), QStringLiteral("zzz"));
        // The first Escape is used up by the editor, which drops "zzz". The second, sent to the
        // list, closes the window.
        QTest::keyClick(cellEditor(w), Qt::Key_Escape);
        QTRY_VERIFY(!cellEditor(w));
        QVERIFY(!w->IsClosed());
        QCOMPARE(w->Listbox1->Cell(0, 0), QStringLiteral("Birthdays"));
        QTest::keyClick(w->Listbox1, Qt::Key_Escape);
        QVERIFY(w->IsClosed());
    }

    void saveRefillsTheMainWindowsFilter()
    {
        MainWindow *main = MainWindow::Instance();
        // The filter is filled first so that there is a row to choose. It holds "All" and then the
        // table's rows, so index 2 is Birthdays, the category renamed below.
        main->PopulateCategories();
        main->pmFilter->setListIndex(2);
        ListWindow *w = openManager();
        clickRow(w, 0);
        typeName(w, QStringLiteral("Anniversaries"));
        QTest::mouseClick(w->btnClose, Qt::LeftButton);
        QCOMPARE(popupRows(main->pmFilter), (QStringList{QStringLiteral("All"), QStringLiteral("Anniversaries"),
                                                         QStringLiteral("Miscellaneous"), QStringLiteral("Work")}));
        // The chosen name no longer exists after the save, and the refilled filter falls back to
        // "All".
        QCOMPARE(main->pmFilter->ListIndex(), 0);
    }

    void savingAnEmptyListCommitsTheClearedTable()
    {
        MainWindow *main = MainWindow::Instance();
        main->PopulateCategories();
        main->pmFilter->setListIndex(1);
        ListWindow *w = openManager();
        for (int i = 0; i < 3; ++i) {
            // A removal leaves no row selected, so row 0 has to be chosen again on each round.
            w->Listbox1->setListIndex(0);
            clickRemove(w);
        }
        QCOMPARE(w->Listbox1->ListCount(), 0);
        QTest::mouseClick(w->btnClose, Qt::LeftButton);
        QVERIFY(w->IsClosed());
        // A second connection sees only committed data, so a count of 0 proves that the DELETE was
        // committed although no INSERT followed it.
        SecondConnection other(Globals::DB->DatabaseFile());
        QCOMPARE(other.column("SELECT count(*) FROM List"), QStringList{QStringLiteral("0")});
        // Nothing is left pending for the next command to commit.
        QVERIFY(other.canWrite());
        QCOMPARE(popupRows(main->pmFilter), QStringList{QStringLiteral("All")});
        QCOMPARE(main->pmFilter->ListIndex(), 0);
    }

    // Another program reads the file: the save's writes go through, its commit cannot.
    void saveWhoseCommitFailsIsReportedAndChangesNothing_data()
    {
        // With an empty list the save has only a DELETE to commit, otherwise INSERTs follow it.
        // Both ways must report a failing commit.
        QTest::addColumn<bool>("removeAll");
        QTest::newRow("empty list") << true;
        QTest::newRow("list with rows") << false;
    }
    void saveWhoseCommitFailsIsReportedAndChangesNothing()
    {
        QFETCH(bool, removeAll);
        MainWindow *main = MainWindow::Instance();
        ListWindow *w = openManager();
        // The count shrinks with each removal, which ends the loop. When removeAll is false the
        // loop is skipped and a row is added instead.
        while (removeAll && w->Listbox1->ListCount() > 0) {
            w->Listbox1->setListIndex(0);
            clickRemove(w);
        }
        if (!removeAll)
            clickAdd(w);
        SecondConnection other(Globals::DB->DatabaseFile());
        // In SQLite an open reader lets another connection prepare its writes but keeps it from
        // committing them. The lock is taken only after the manager has read its rows, so the save
        // alone is hit.
        other.holdReadTransaction();
        MessageCatcher catcher;
        catcher.arm();
        QTest::mouseClick(w->btnClose, Qt::LeftButton);
        // 5 is SQLite's code for a busy database.
        QCOMPARE(catcher.texts, QStringList{QStringLiteral("Database error: 5\ndatabase is locked")});
        QVERIFY(w->IsClosed());
        other.release();
        const QStringList before{QStringLiteral("Work"), QStringLiteral("Birthdays"), QStringLiteral("Miscellaneous")};
        // The original order shows that the DELETE and the INSERTs were undone together. The write
        // test that follows shows that no open transaction still holds a lock.
        QCOMPARE(other.column("SELECT Name FROM List ORDER BY ID"), before);
        QVERIFY(other.canWrite());
        // The edits had set the flag, so the filter is refilled even though the save failed, and
        // from the table, not from the discarded list.
        QCOMPARE(popupRows(main->pmFilter), QStringList{QStringLiteral("All")} + before);
    }

    // Opened while another program held the file: the manager says so and cannot save the
    // empty list it shows over the categories it never read.
    void failedReadIsReportedAndNothingCanBeSaved()
    {
        SecondConnection other(Globals::DB->DatabaseFile());
        // An exclusive lock keeps other connections from reading too, so the manager's first query
        // already fails.
        other.holdExclusive();
        MessageCatcher catcher;
        catcher.arm();
        ListWindow *w = openManager();
        QCOMPARE(catcher.texts, QStringList{QStringLiteral("Database error: 5\ndatabase is locked")});
        QCOMPARE(w->Listbox1->ListCount(), 0);
        QVERIFY(!w->btnClose->isEnabled());
        // Released before the attempts to save, so that what stops them is the manager's own
        // refusal and not the lock.
        other.release();

        clickAdd(w);
        typeName(w, QStringLiteral("Holidays"));
        QTest::mouseClick(w->btnClose, Qt::LeftButton);
        QVERIFY(!w->IsClosed());
        // Called directly to check that SaveList() itself refuses, not just the disabled button.
        // Otherwise the one row typed here would replace the three it never read.
        w->SaveList();
        QCOMPARE(other.column("SELECT Name FROM List ORDER BY ID"),
                 (QStringList{QStringLiteral("Work"), QStringLiteral("Birthdays"), QStringLiteral("Miscellaneous")}));
        QVERIFY(other.canWrite());
    }

    // A read that breaks off part way (a damaged page in the middle of the table): the manager
    // says so and cannot save the part it shows over the rest of the categories.
    void readBrokenOffIsReportedAndNothingCanBeSaved()
    {
        // Each name is 5 digits and a space repeated 40 times, 240 characters. 3000 of them take
        // about 720,000 bytes, enough pages for the read to return many rows before it meets the
        // damaged one.
        QStringList names;
        for (int i = 0; i < 3000; ++i)
            names << QStringLiteral("%1 ").arg(i, 5, 10, QLatin1Char('0')).repeated(40);
        setCategories(names);
        const QString path = Globals::DB->DatabaseFile();
        // The connection is closed before the file is changed directly, so that no page it has
        // cached can hide the damage.
        Globals::DB->Close();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // A leaf page well into the table, on a page boundary, filled with garbage.
        const qint64 pageSize = 4096;
        // Integer division rounds down to a page start. A file of 203 pages has 831488 bytes;
        // three quarters is 623616, or 152.25 pages, which gives the offset 152 * 4096 = 622592.
        file.seek((file.size() * 3 / 4) / pageSize * pageSize);
        file.write(QByteArray(pageSize, '\xff'));
        file.close();
        QVERIFY(Globals::DB->Connect());
        // The damaged table cannot be read back to compare its rows, so the bytes of the whole
        // file are compared through a hash.
        const auto fileHash = [&path] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1)
                                               : QByteArray();
        };
        // Taken after reconnecting and before the manager opens, so a difference can only come
        // from the manager.
        const QByteArray before = fileHash();

        MessageCatcher catcher;
        catcher.arm();
        ListWindow *w = openManager();
        QCOMPARE(catcher.texts.size(), 1);
        // 11 is SQLite's code for a damaged database. Only the start is compared, which leaves the
        // wording after it open.
        QVERIFY2(catcher.texts.first().startsWith(QStringLiteral("Database error: 11\n")),
                 qPrintable(catcher.texts.first()));
        QVERIFY(!w->btnClose->isEnabled());
        w->SaveList();
        QCOMPARE(fileHash(), before);
    }

    void failedClearIsReportedAndNothingWritten()
    {
        // The trigger makes the DELETE fail while reading still works, so the manager opens
        // normally and the save stops at its first step.
        execSql(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON List BEGIN SELECT RAISE(ABORT, 'kept'); END"));
        MainWindow *main = MainWindow::Instance();
        main->PopulateCategories();
        main->pmFilter->setListIndex(3);
        ListWindow *w = openManager();
        clickAdd(w);
        typeName(w, QStringLiteral("Extra"));

        MessageCatcher catcher;
        catcher.arm();
        QTest::mouseClick(w->btnClose, Qt::LeftButton);
        QCOMPARE(catcher.texts, QStringList{QStringLiteral("Unable to clear database table.")});
        QVERIFY(w->IsClosed());
        QCOMPARE(storedCategories().size(), 3);
        // The failed clear holds no write lock against other programs.
        QVERIFY(SecondConnection(Globals::DB->DatabaseFile()).canWrite());
        // Index 3 is still chosen, so the filter was not refilled. A save that fails at an INSERT
        // does refill it.
        QCOMPARE(main->pmFilter->ListIndex(), 3);
    }

    void failedInsertIsReportedAndTheTableKeepsItsRows_data()
    {
        QTest::addColumn<QString>("badRow");
        // The sorted list is written from the top: Birthdays is the first INSERT, while Work is
        // the third, with two rows already written before it fails.
        QTest::newRow("first row") << QStringLiteral("Birthdays");
        QTest::newRow("a later row") << QStringLiteral("Work");
    }

    void failedInsertIsReportedAndTheTableKeepsItsRows()
    {
        QFETCH(QString, badRow);
        // RAISE(ABORT) undoes only the INSERT that failed and leaves the transaction open. The
        // DELETE and the earlier INSERTs stay pending until the save rolls them back.
        execSql(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON List WHEN NEW.Name = '%1' "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                    .arg(badRow));
        MainWindow *main = MainWindow::Instance();
        ListWindow *w = openManager();
        clickAdd(w);
        typeName(w, QStringLiteral("Extra"));

        MessageCatcher catcher;
        catcher.arm();
        QTest::mouseClick(w->btnClose, Qt::LeftButton);
        // 19 is SQLite's code for a failed constraint, which a RAISE in a trigger also reports,
        // with the trigger's own text after it.
        QCOMPARE(catcher.texts, QStringList{QStringLiteral("Database error: 19\nrefused")});
        QVERIFY(w->IsClosed());
        QCOMPARE(w->Listbox1->ListCount(), 0);
        // The whole save is undone, the DELETE with it.
        QCOMPARE(storedCategories(),
                 (QStringList{QStringLiteral("Work"), QStringLiteral("Birthdays"), QStringLiteral("Miscellaneous")}));
        // The edits set the flag, so the filter is refilled from what the table holds.
        QCOMPARE(popupRows(main->pmFilter),
                 (QStringList{QStringLiteral("All"), QStringLiteral("Work"), QStringLiteral("Birthdays"),
                              QStringLiteral("Miscellaneous")}));
    }

    // A second start (or a click on the tray icon) while the error of a failed save shows: its
    // armed refresh alerts a due event and commits the mark, and nothing of the failed save may
    // be committed with it.
    void refreshWhileTheErrorShowsCommitsNothingOfTheFailedSave()
    {
        // Work is the third row written, so the DELETE and two INSERTs have already been carried
        // out when the error comes up. A commit made at that moment would keep them unless they
        // were rolled back first.
        execSql(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON List WHEN NEW.Name = 'Work' "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        // An event of today that has not been alerted yet, so that the refresh has a mark to write
        // and commit.
        execSql(QStringLiteral("INSERT INTO Dates (TotalSecs, Description, Notes, List, Alert, WasAlerted) "
                               "VALUES (?, 'Due today', '', 'Work', 0, 0)"),
                {StartOfToday().TotalSeconds()});
        MainWindow *main = MainWindow::Instance();
        ListWindow *w = openManager();
        clickAdd(w);
        typeName(w, QStringLiteral("Extra"));

        QStringList alerts;
        QTimer alertAnswer;
        // The alert opens on top of the error box, while the answer to that box is still running,
        // so it needs an answer of its own. The timer looks at the active modal window and passes
        // over any without a visible stDescription label, the error box among them.
        connect(&alertAnswer, &QTimer::timeout, this, [&alerts] {
            QWidget *modal = QApplication::activeModalWidget();
            auto *description = modal ? modal->findChild<QLabel *>(QStringLiteral("stDescription")) : nullptr;
            if (!description || !modal->isVisible())
                return;
            alerts << description->text();
            modal->findChild<QAbstractButton *>()->click();
        });
        alertAnswer.start(10);

        SecondConnection other(Globals::DB->DatabaseFile());
        QString error;
        QStringList committedWhileShown;
        TestSupport::answerNextModal([&](QWidget *box) {
            error = box->findChild<QLabel *>(QStringLiteral("stMsg"))->text();
            // Arms the alert check for the UpdateList() call that follows. That call returns only
            // after the timer has closed the alert, so the mark is written while the error box is
            // still open.
            main->CheckForAlerts = true;
            main->UpdateList(-1);
            // Read through the other connection before the box is closed, to catch rows committed
            // by the refresh even if they were put right later.
            committedWhileShown = other.column("SELECT Name FROM List ORDER BY ID");
            box->findChild<QAbstractButton *>()->click();
        });
        QTest::mouseClick(w->btnClose, Qt::LeftButton);

        QCOMPARE(error, QStringLiteral("Database error: 19\nrefused"));
        QCOMPARE(alerts, QStringList{QStringLiteral("Due today")});
        // Shows that the refresh really did commit something. Without this, the unchanged
        // categories would prove nothing.
        QCOMPARE(other.column("SELECT WasAlerted FROM Dates"), QStringList{QStringLiteral("1")});
        const QStringList before{QStringLiteral("Work"), QStringLiteral("Birthdays"), QStringLiteral("Miscellaneous")};
        QCOMPARE(committedWhileShown, before);
        QCOMPARE(other.column("SELECT Name FROM List ORDER BY ID"), before);
        QVERIFY(other.canWrite());
    }

    void manageButtonRefillsTheCategoryPopupOnlyAfterChanges()
    {
        Globals::EditRecNo = -1;
        AddWindow *add = AddWindow::Instance();
        add->show();
        // A choice other than the first row, so that a refill, which selects row 0, can be
        // noticed.
        add->pmList->setListIndex(2);

        // Closed untouched: the popup keeps its rows and its choice.
        TestSupport::answerNextModal([](QWidget *modal) {
            auto *w = qobject_cast<ListWindow *>(modal);
            QVERIFY(w);
            QTest::keyClick(w, Qt::Key_Escape);
        });
        // The manager runs modally here, so the click returns only once the queued answer has
        // closed it and the popup can be checked at once.
        QTest::mouseClick(add->btnLists, Qt::LeftButton);
        QCOMPARE(add->pmList->ListIndex(), 2);

        // A change, even one cancelled, refills it and selects the first row.
        TestSupport::answerNextModal([](QWidget *modal) {
            auto *w = qobject_cast<ListWindow *>(modal);
            QVERIFY(w);
            // Adding a row sets the flag, and Cancel does not clear it. The stored rows are the
            // same, but the popup is still refilled.
            clickAdd(w);
            QTest::mouseClick(w->btnCancel, Qt::LeftButton);
        });
        QTest::mouseClick(add->btnLists, Qt::LeftButton);
        QCOMPARE(add->pmList->ListIndex(), 0);

        // A save shows in the popup at once.
        add->pmList->setListIndex(1);
        TestSupport::answerNextModal([](QWidget *modal) {
            auto *w = qobject_cast<ListWindow *>(modal);
            QVERIFY(w);
            // Row 2 of the sorted list is Work. The popup then shows the two remaining names in
            // the order in which the save wrote them.
            w->Listbox1->setListIndex(2);
            clickRemove(w);
            QTest::mouseClick(w->btnClose, Qt::LeftButton);
        });
        QTest::mouseClick(add->btnLists, Qt::LeftButton);
        QCOMPARE(popupRows(add->pmList), (QStringList{QStringLiteral("Birthdays"), QStringLiteral("Miscellaneous")}));
        QCOMPARE(add->pmList->ListIndex(), 0);
    }
};

// As the class is defined in this .cpp file, the moc output has to be included after it to supply
// its meta-object code.
VEMMIT_TEST(tst_ListWindow)
#include "tst_ListWindow.moc"
