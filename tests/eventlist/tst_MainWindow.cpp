/*
 * Drives the main window through its commands, keys, menus and filters, then checks what the list
 * shows, what reached the file and what was saved in the preferences. init() gives each test a new
 * database and a fixed day before it takes the window, and cleanup() undoes this in the opposite
 * order. A modal window holds up the call that opens it, so a test sets up its answer first and
 * runs the command second. Where storage or locking matters, a SecondConnection to the same file
 * either holds a lock or reads back what was really committed.
 */
#include "TestSupport.h"

#include "EventDb.h"
#include "SecondConnection.h"
#include "app/AboutWindow.h"
#include "app/AskWindow.h"
#include "app/NotifyBoxWindow.h"
#include "app/NotifyWindow.h"
#include "app/PrefsWindow.h"
#include "app/SupPrefs.h"
#include "editing/AddWindow.h"
#include "editing/Calendar.h"
#include "editing/ListWindow.h"
#include "eventlist/EventWindow.h"
#include "eventlist/MainWindow.h"
#include "platform/MenuItem.h"
#include "platform/Text.h"
#include "platform/Window.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <map>

// The main window's commands, keys, filters' handlers and saved settings.
class tst_MainWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<EventDb> m_db;
    // Taken from MainWindow::Instance() in init(). A test that closes the window and goes on must
    // assign it again, since cleanup() closes whatever window this points to.
    MainWindow *w = nullptr;

    // Reads column 0 of the list widget, top to bottom, and not the database. Tests of failed
    // deletes rely on that: they compare what the user still sees with a copy taken before.
    QStringList descriptions() const
    {
        QStringList out;
        for (int i = 0; i < w->Listbox1->ListCount(); ++i)
            out << w->Listbox1->Cell(i, 0);
        return out;
    }
    // Stores the events "0" to "9" on 1 to 10 January 2027, so a description equals its row number
    // until something is deleted. All ten lie after the fixed day, 17 December 2026, which the
    // period filter tests depend on. The refill with -1 leaves nothing selected.
    void addTen()
    {
        for (int i = 0; i < 10; ++i)
            EventDb::add(Date::FromFields(2027, 1, 1 + i), QString::number(i));
        w->UpdateList(-1);
    }
    // Answers the next message window with the named button and keeps all its texts.
    void answer(const QString &button)
    {
        // The answer runs after this method has returned, so the list of texts is shared: the
        // lambda holds one reference and m_texts the other. The texts are gathered before the
        // click, because the click may close the window that owns the labels.
        auto texts = std::make_shared<QStringList>();
        TestSupport::answerNextModal([texts, button](QWidget *modal) {
            for (QLabel *l : modal->findChildren<QLabel *>())
                *texts << l->text();
            for (QAbstractButton *b : modal->findChildren<QAbstractButton *>()) {
                if (b->text() == button) {
                    // Nothing touches the window after this click, which may already have ended
                    // it; hence the return straight away.
                    b->click();
                    return;
                }
            }
        });
        m_texts = texts;
    }
    // Replaced by each call of answer(), and empty until a window has been answered. Read it after
    // the command under test has returned.
    std::shared_ptr<QStringList> m_texts;

private slots:
    // Qt Test runs this before each test function and again for each data row. The database has to
    // be there before the window, which lists its events. Delete questions are switched on here,
    // so a test that wants none must switch them off itself.
    void init()
    {
        m_db = std::make_unique<EventDb>();
        EventDb::setToday(2026, 12, 17);
        w = MainWindow::Instance();
        SupPrefs::PutPref(QStringLiteral("ConfirmDeletes"), BoolText(true));
    }
    // Runs after a failed test too. The window closes while its database still exists, and the
    // fixed day is lifted so that it does not leak into other tests in the same process.
    void cleanup()
    {
        w->Close();
        m_db.reset();
        Clock::setFixedNow(std::nullopt);
    }

    // "No" must leave all ten events, "Yes" must delete one. An answer serves one window, so the
    // second delete needs its own. After it, row 3 holds "4", the event that moved up, and stays
    // the selected row.
    void deleteOneAsksWithTheDescription()
    {
        addTen();
        w->Listbox1->setListIndex(3);
        answer(QStringLiteral("No"));
        w->DeleteEntries();
        QVERIFY(m_texts->join(QLatin1Char('|')).contains(QStringLiteral("Delete \"3\", are you sure?")));
        QCOMPARE(EventDb::count(), 10);

        answer(QStringLiteral("Yes"));
        w->DeleteEntries();
        QCOMPARE(EventDb::count(), 9);
        QCOMPARE(descriptions().value(3), QStringLiteral("4"));
        QCOMPARE(w->Listbox1->ListIndex(), 3);
    }

    // With rows 2 and 5 selected, the selection afterwards is at 2, the first deleted position,
    // where "3" now stands. The question also changes its wording: for several rows it names no
    // description.
    void deleteSeveralKeepsTheFirstPosition()
    {
        addTen();
        w->Listbox1->setSelected(2, true);
        w->Listbox1->setSelected(5, true);
        answer(QStringLiteral("Yes"));
        w->DeleteEntries();
        QVERIFY(m_texts->join(QLatin1Char('|'))
                    .contains(QStringLiteral("Delete the selected entries from the list, are you sure?")));
        QCOMPARE(descriptions(), (QStringList{"0", "1", "3", "4", "6", "7", "8", "9"}));
        QCOMPARE(w->Listbox1->ListIndex(), 2);
    }

    // The position to select after a delete has to stay inside the shorter list. Deleting row 9 of
    // ten leaves rows 0 to 8, so the selection drops to 8; deleting all rows leaves no valid row,
    // so it is -1.
    void deleteWithoutConfirmationAndAtTheEnds()
    {
        SupPrefs::PutPref(QStringLiteral("ConfirmDeletes"), BoolText(false));
        addTen();
        w->Listbox1->setListIndex(9);
        w->DeleteEntries(); // no question: a window would block here
        QCOMPARE(w->Listbox1->ListCount(), 9);
        QCOMPARE(w->Listbox1->ListIndex(), 8); // the new last row

        w->Listbox1->selectAll();
        w->DeleteEntries();
        QCOMPARE(EventDb::count(), 0);
        QCOMPARE(w->Listbox1->ListIndex(), -1);
    }

    // Another program reads the file: every DELETE goes through, their commit cannot.
    void deleteWhoseCommitFailsIsReportedAndKeepsTheRows_data()
    {
        QTest::addColumn<QList<int>>("rows");
        QTest::newRow("one row") << QList<int>{3};
        QTest::newRow("several rows") << QList<int>{2, 5, 7};
    }
    void deleteWhoseCommitFailsIsReportedAndKeepsTheRows()
    {
        QFETCH(QList<int>, rows);
        SupPrefs::PutPref(QStringLiteral("ConfirmDeletes"), BoolText(false));
        addTen();
        // Taken before the delete, so that the comparison below covers the order of the rows as
        // well as their number.
        const QStringList before = descriptions();
        for (int row : rows)
            w->Listbox1->setSelected(row, true);
        SecondConnection other(Globals::DB->DatabaseFile());
        // A reader's lock lets SQLite carry out the DELETE statements but denies the exclusive
        // lock needed to write the changes to the file. The error therefore arises at the commit,
        // after the rows seemed to be gone.
        other.holdReadTransaction();
        answer(QStringLiteral("OK"));
        w->DeleteEntries();
        // Comparing the whole list of texts, and not searching in it, also proves that the one
        // window held no second message. Error 5 is SQLite's code for a busy database.
        QCOMPARE(*m_texts, QStringList{QStringLiteral("Database error: 5\ndatabase is locked")});
        QCOMPARE(descriptions(), before);
        other.release();
        QCOMPARE(other.column("SELECT count(*) FROM Dates"), QStringList{QStringLiteral("10")});
        // Rolled back: no pending change keeps the file locked against other programs.
        QVERIFY(other.canWrite());
    }

    // Another program writes: the delete waits out the lock once, says so once and deletes
    // nothing; no further row waits for the same lock, and no refresh reports it again.
    void deleteUnderAWriterStopsAtTheLock_data()
    {
        QTest::addColumn<QList<int>>("rows");
        QTest::newRow("one row") << QList<int>{3};
        QTest::newRow("seven rows") << QList<int>{1, 2, 3, 5, 6, 8, 9};
    }
    void deleteUnderAWriterStopsAtTheLock()
    {
        QFETCH(QList<int>, rows);
        SupPrefs::PutPref(QStringLiteral("ConfirmDeletes"), BoolText(false));
        addTen();
        const QStringList before = descriptions();
        for (int row : rows)
            w->Listbox1->setSelected(row, true);
        SecondConnection other(Globals::DB->DatabaseFile());
        // An exclusive lock stops the delete itself, unlike the read lock in the test before,
        // which let it run as far as the commit.
        other.holdExclusive();
        QStringList texts;
        // answer() would serve one window and leave a second one blocking the test. This timer
        // closes whatever message appears and keeps its texts, so a repeated report shows up as an
        // extra entry in the comparison below.
        QTimer answerEach;
        answerEach.setInterval(10);
        connect(&answerEach, &QTimer::timeout, this, [&texts] {
            QWidget *modal = QApplication::activeModalWidget();
            // The timer can fire before a window is up, or between two windows; such a tick does
            // nothing and the next one looks again.
            if (!modal || !modal->isVisible())
                return;
            for (QLabel *l : modal->findChildren<QLabel *>())
                texts << l->text();
            for (QAbstractButton *b : modal->findChildren<QAbstractButton *>())
                if (b->text() == QLatin1String("OK"))
                    b->click();
        });
        answerEach.start();
        // The limit separates one wait from several: one busy timeout takes about 2000 ms, a
        // second would make it about 4000 and seven, one for each row, about 14000. So 3500 leaves
        // room for a slow machine and still catches a second wait.
        QElapsedTimer clock;
        clock.start();
        w->DeleteEntries();
        // One busy timeout of two seconds, not one a row.
        QVERIFY2(clock.elapsed() < 3500, qPrintable(QString::number(clock.elapsed())));
        // Labels without text, such as one that carries just a picture, would otherwise spoil the
        // exact comparison.
        texts.removeAll(QString());
        QCOMPARE(texts, QStringList{QStringLiteral("Database error: 5\ndatabase is locked")});
        QCOMPARE(descriptions(), before);
        // The selection survives the failure, so the user can repeat the same delete once the lock
        // has gone.
        QCOMPARE(w->Listbox1->SelCount(), rows.size());
        other.release();
        QVERIFY(other.canWrite());
        QCOMPARE(other.column("SELECT count(*) FROM Dates"), QStringList{QStringLiteral("10")});
    }

    // One refused row must neither undo nor stop the others. Rows 1, 2, 5 and 6 are selected and
    // the trigger refuses "2" and "5", so "1" and "6" go, eight events stay, and the two refusals
    // share one message.
    void refusedRowsAmongSeveralAreReportedOnceAndTheRestCommitted()
    {
        SupPrefs::PutPref(QStringLiteral("ConfirmDeletes"), BoolText(false));
        addTen();
        // RAISE(ABORT) undoes the refused statement alone and leaves the transaction open, so the
        // deletes that went through can still be committed.
        Globals::DB->SQLExecute(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON Dates WHEN OLD.Description "
                                               "IN ('2', '5') BEGIN SELECT RAISE(ABORT, 'kept'); END"));
        Globals::DB->Commit();
        for (int row : {1, 2, 5, 6})
            w->Listbox1->setSelected(row, true);
        answer(QStringLiteral("OK"));
        w->DeleteEntries();
        QCOMPARE(*m_texts, QStringList{QStringLiteral("There was an error/were errors during deletion.")});
        const QStringList kept{"0", "2", "3", "4", "5", "7", "8", "9"};
        QCOMPARE(descriptions(), kept);
        SecondConnection other(Globals::DB->DatabaseFile());
        // Read over the other connection, this shows that the accepted deletes were committed and
        // not just taken off the list. TotalSecs puts the events in date order, the order of the
        // list.
        QCOMPARE(other.column("SELECT Description FROM Dates ORDER BY TotalSecs"), kept);
        QVERIFY(other.canWrite());
    }

    // Delete questions are on here, yet no question comes: the command finds the empty selection
    // first. The answer presses "OK", so a "Yes" or "No" window would not be closed by it.
    void deleteWithNothingSelectedSaysSo()
    {
        addTen();
        answer(QStringLiteral("OK"));
        w->DeleteEntries();
        QVERIFY(m_texts->contains(QStringLiteral("There are no selected entries to delete.")));
        QCOMPARE(EventDb::count(), 10);
    }

    void newEntryStartsFromToday()
    {
        // A value left over from an earlier edit. The command has to replace it with -1, which
        // marks a new event, or saving could be taken for a change to event 7.
        Globals::EditRecNo = 7;
        QStringList seen;
        // The window is up while NewEntry() is still running, so its fields are read inside the
        // answer. They are copied as texts because the window is closed before the comparisons are
        // made.
        TestSupport::ModalAnswer answer([&](QWidget *modal) {
            auto *add = qobject_cast<AddWindow *>(modal);
            if (!add)
                return;
            seen << add->lblDate->Text() << add->edDescription->Text() << add->edNotes->Text() << add->pmList->Text()
                 << add->edAlert->Text();
            add->btnCancel_Action();
        });
        w->NewEntry();
        QVERIFY(answer.answered());
        QCOMPARE(Globals::EditRecNo, -1);
        // In order: the fixed day in its long form, no description, no notes, the default category
        // and the default alert of 1.
        QCOMPARE(seen, (QStringList{Date::FromFields(2026, 12, 17).LongDate(), "", "", "Miscellaneous", "1"}));
    }

    void editEntryLoadsTheSelectedEvent()
    {
        // The names "Work" and "Work" are equal and "work" differs by case alone. One category is
        // in the table already, so in the menu the two equal names are rows 1 and 2 and "work" is
        // row 3.
        Globals::DB->SQLExecute(
            QStringLiteral("insert into List (Name, ID) values ('Work', 2), ('Work', 3), ('work', 4)"));
        Globals::DB->Commit();
        EventDb::add(Date::FromFields(2027, 1, 1), QStringLiteral("first"));
        const int id = EventDb::add(Date::FromFields(2027, 3, 5), QStringLiteral("Trip"), QStringLiteral("Work"),
                                    QStringLiteral("pack"));
        Globals::DB->SQLExecute(QStringLiteral("update Dates set Alert = 3 where ID = ?"), {id});
        Globals::DB->Commit();
        // Refills the list and selects row 1, the later of the two events. Choosing the second row
        // shows that the edit follows the selection and not the first event.
        w->UpdateList(1);

        QStringList seen;
        int category = -1;
        bool selectedAndFocused = false;
        TestSupport::ModalAnswer answer([&](QWidget *modal) {
            auto *add = qobject_cast<AddWindow *>(modal);
            if (!add)
                return;
            seen << add->lblDate->Text() << add->edDescription->Text() << add->edNotes->Text() << add->edAlert->Text();
            category = add->pmList->ListIndex();
            // The description opens selected and focused, so typing replaces it at once. Both have
            // to be read while the window is open.
            selectedAndFocused = add->edDescription->selectedText() == QStringLiteral("Trip") &&
                                 add->focusWidget() == add->edDescription;
            add->btnCancel_Action();
        });
        w->EditEntry();
        QVERIFY(answer.answered());
        QCOMPARE(Globals::EditRecNo, id);
        QCOMPARE(seen, (QStringList{Date::FromFields(2027, 3, 5).LongDate(), "Trip", "pack", "3"}));
        QCOMPARE(category, 2); // of two equal names the later one; "work" is another name
        QVERIFY(selectedAndFocused);
    }

    // An edit keeps the event's category unless the user picks another, also when the menu cannot
    // offer it: the category was removed (before the edit or from its "Manage" button), or the
    // window could not read the categories as it opened and reads them at Save.
    void editKeepsTheEventsOwnCategory_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("how");
        QTest::newRow("removed before") << "Removed"
                                        << "";
        QTest::newRow("removed from the edit window") << "Work"
                                                      << "manage";
        QTest::newRow("read failed as the window opened") << "Work"
                                                          << "lock";
    }
    void editKeepsTheEventsOwnCategory()
    {
        QFETCH(QString, category);
        QFETCH(QString, how);
        SupPrefs::PutPref(QStringLiteral("ConfirmDeletes"), BoolText(false));
        // Empties the category table first, so that the rows are known: "Bills" 0, "Miscellaneous"
        // 1, "Work" 2. The name "Removed" is in none of them, which makes it a category that the
        // menu cannot offer.
        Globals::DB->SQLExecute(QStringLiteral("delete from List"));
        Globals::DB->SQLExecute(
            QStringLiteral("insert into List (Name, ID) values ('Bills', 1), ('Miscellaneous', 2), ('Work', 3)"));
        Globals::DB->Commit();
        const int id = EventDb::add(Date::FromFields(2027, 3, 5), QStringLiteral("Trip"), category);
        w->UpdateList(0);
        if (how == QLatin1String("lock")) {
            // The window made while another program holds the file; the edit command finds it open.
            SecondConnection holder(Globals::DB->DatabaseFile());
            holder.holdExclusive();
            // Making the window under the lock reports the failed read in a message. This answer
            // must be in place beforehand, or that message would hold up Instance() for good.
            TestSupport::ModalAnswer error([](QWidget *modal) {
                if (auto *button = modal->findChild<QAbstractButton *>())
                    button->click();
            });
            // The window is made by hand here and not by the edit command, so the event to edit
            // has to be named first.
            Globals::EditRecNo = id;
            // No rows at all: the read failed. EditEntry() further down gets this same window, now
            // with the lock released, so the categories can first be read again at Save.
            QCOMPARE(AddWindow::Instance()->pmList->ListCount(), 0);
            QVERIFY(error.answered());
            holder.release();
        }

        QString shown;
        QString afterManage;
        TestSupport::ModalAnswer edit([&](QWidget *modal) {
            auto *add = qobject_cast<AddWindow *>(modal);
            if (!add)
                return;
            shown = add->pmList->Text();
            if (how == QLatin1String("manage")) {
                // Set up before the click, because the click does not return until the manager has
                // closed. By the time afterManage is read, the menu has therefore been refilled
                // without "Work".
                TestSupport::answerNextModal([](QWidget *manager) {
                    auto *list = qobject_cast<ListWindow *>(manager);
                    list->Listbox1->setListIndex(2); // "Work"
                    list->AddRemoveButtons1_Remove();
                    list->btnClose_Action();
                });
                QTest::mouseClick(add->btnLists, Qt::LeftButton);
                afterManage = add->pmList->Text();
            }
            // Save, twice if the first one reads the categories that the window could not.
            for (int i = 0; i < 2 && AddWindow::HasInstance(); ++i)
                QTest::mouseClick(add->btnOK, Qt::LeftButton);
        });
        w->EditEntry();
        QVERIFY(edit.answered());
        QVERIFY(!AddWindow::HasInstance());
        QCOMPARE(shown, category);
        if (how == QLatin1String("manage"))
            QCOMPARE(afterManage, category);
        SecondConnection other(Globals::DB->DatabaseFile());
        // The event is the one row in Dates, so the stored category is the whole result. It must
        // equal the old name even though, in two of the three cases, the category table no longer
        // has it.
        QCOMPARE(other.column("SELECT List FROM Dates"), QStringList{category});
    }

    // A category the user picked stays picked through the refill that follows "Manage", and through
    // the read again at Save when that refill could not read the table; once the manager has
    // removed it, an edit goes back to the event's own category and a new event to the first row.
    void aPickedCategoryOutlivesTheManager_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("manage");
        QTest::addColumn<bool>("refillFails");
        QTest::addColumn<QString>("stored");
        QTest::newRow("edit, a category added") << true << "add" << false << "Home";
        QTest::newRow("edit, the pick removed") << true << "remove" << false << "Work";
        QTest::newRow("edit, the refill fails, Save reads again") << true << "add" << true << "Home";
        QTest::newRow("new event, a category added") << false << "add" << false << "Home";
        QTest::newRow("new event, the pick removed") << false << "remove" << false << "Bills";
    }
    void aPickedCategoryOutlivesTheManager()
    {
        QFETCH(bool, edit);
        QFETCH(QString, manage);
        QFETCH(bool, refillFails);
        QFETCH(QString, stored);
        SupPrefs::PutPref(QStringLiteral("ConfirmDeletes"), BoolText(false));
        // The rows start as "Work", "Bills", "Home", "Miscellaneous" and become "Bills", "Home",
        // "Miscellaneous", "Work" once sorted. "Home" moves from 2 to 1, so the pick has to be
        // kept by name; and the first row, which a new event falls back to, is then "Bills".
        Globals::DB->SQLExecute(QStringLiteral("delete from List"));
        // Not in sorted order: the manager writes the rows back sorted, so row 0 changes.
        Globals::DB->SQLExecute(QStringLiteral(
            "insert into List (Name, ID) values ('Work', 1), ('Bills', 2), ('Home', 3), ('Miscellaneous', 4)"));
        Globals::DB->Commit();
        if (edit) {
            EventDb::add(Date::FromFields(2027, 3, 5), QStringLiteral("Trip"), QStringLiteral("Work"));
            w->UpdateList(0);
        }
        SecondConnection holder(Globals::DB->DatabaseFile());
        // The message that reports the failed refill: answered whenever it shows.
        int messages = 0;
        // Runs beside the two answers below and deals with error messages alone. It skips the add
        // window and the manager, since pressing a button in those would disturb the steps being
        // tested.
        QTimer messageAnswer;
        connect(&messageAnswer, &QTimer::timeout, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || qobject_cast<AddWindow *>(modal) || qobject_cast<ListWindow *>(modal))
                return;
            if (auto *button = modal->findChild<QAbstractButton *>()) {
                ++messages;
                button->click();
            }
        });
        messageAnswer.start(10);

        QString afterManage;
        TestSupport::ModalAnswer window([&](QWidget *modal) {
            auto *add = qobject_cast<AddWindow *>(modal);
            if (!add)
                return;
            add->edDescription->setText(QStringLiteral("Trip"));
            // The user's pick, from the keyboard.
            add->pmList->setFocus();
            // Arrow keys move one row at a time, so the direction is worked out again before each
            // press. From "Work" in row 0 to "Home" in row 2 takes two presses of Down. The limit
            // of eight ends the loop if the pick never arrives.
            for (int i = 0; i < 8 && add->pmList->Text() != QLatin1String("Home"); ++i) {
                const int home = add->pmList->findText(QStringLiteral("Home"));
                QTest::keyClick(add->pmList, home > add->pmList->ListIndex() ? Qt::Key_Down : Qt::Key_Up);
            }
            TestSupport::answerNextModal([&](QWidget *manager) {
                auto *list = qobject_cast<ListWindow *>(manager);
                if (manage == QLatin1String("add")) {
                    list->AddRemoveButtons1_Add();
                } else {
                    // Looks "Home" up by its text, because its row in the manager need not be the
                    // row it has in the menu.
                    for (int row = 0; row < list->Listbox1->ListCount(); ++row)
                        if (list->Listbox1->Cell(row, 0) == QLatin1String("Home"))
                            list->Listbox1->setListIndex(row);
                    list->AddRemoveButtons1_Remove();
                }
                list->btnClose_Action();
                // The lock comes after the manager has saved and closed but before the click on
                // btnLists returns. The manager's change thus reaches the file, and the refill
                // that follows it is what fails.
                if (refillFails)
                    holder.holdExclusive();
            });
            QTest::mouseClick(add->btnLists, Qt::LeftButton);
            afterManage = add->pmList->Text();
            if (refillFails)
                holder.release();
            // Save, twice if the first one reads the categories that the refill could not.
            for (int i = 0; i < 2 && AddWindow::HasInstance(); ++i)
                QTest::mouseClick(add->btnOK, Qt::LeftButton);
        });
        if (edit)
            w->EditEntry();
        else
            w->NewEntry();
        QVERIFY(window.answered());
        QVERIFY(!AddWindow::HasInstance());
        // The failed refill is reported once. Saving reads the categories again after the lock has
        // gone, so it must add no message; with a refill that works there is none at all.
        QCOMPARE(messages, refillFails ? 1 : 0);
        // After a failed refill the menu's text at this moment is left open; what counts then is
        // the stored category checked below.
        if (!refillFails)
            QCOMPARE(afterManage, stored);
        SecondConnection other(Globals::DB->DatabaseFile());
        QCOMPARE(other.column("SELECT List FROM Dates"), QStringList{stored});
    }

    // The filter matches category names exactly, as the edit command does: "work" is not "Work".
    void filterMatchesCategoryNamesExactly()
    {
        Globals::DB->SQLExecute(QStringLiteral("insert into List (Name, ID) values ('Work', 2), ('work', 3)"));
        Globals::DB->Commit();
        EventDb::add(Date::FromFields(2027, 1, 1), QStringLiteral("Job"), QStringLiteral("Work"));
        EventDb::add(Date::FromFields(2027, 1, 2), QStringLiteral("Trip"), QStringLiteral("work"));
        w->PopulateCategories();
        // Row 0 stands for all categories and row 1 is the one already in the table, so the
        // inserted names are rows 2 and 3. Setting the index also refills the list, as a choice by
        // the user does.
        w->pmFilter->setListIndex(2);
        QCOMPARE(w->pmFilter->Text(), QStringLiteral("Work"));
        QCOMPARE(descriptions(), QStringList{QStringLiteral("Job")});
        w->pmFilter->setListIndex(3);
        QCOMPARE(descriptions(), QStringList{QStringLiteral("Trip")});
    }

    // Two ways to have nothing to edit: no row is selected, or the selected row's event is gone
    // from the file while the list still shows it. Neither may open a window.
    void editOpensNothingWithoutSelectionOrEvent()
    {
        EventDb::add(Date::FromFields(2027, 1, 1), QStringLiteral("gone"));
        w->UpdateList(-1);
        {
            // The absence of a window can be judged only after waiting. Events run for 350, past
            // the 300 given to the answer, before it is asked. The braces end this answer before
            // the second one is made.
            TestSupport::ModalAnswer answer([](QWidget *modal) { modal->close(); }, 300);
            w->Listbox1_DoubleClick();
            QVERIFY(TestSupport::runEventsPast(350));
            QVERIFY(!answer.answered());
        }
        w->Listbox1->setListIndex(0);
        // Deletes behind the list's back. Without an UpdateList() the row stays selected, so the
        // menu command is enabled and has to find out for itself that the event is missing.
        Globals::DB->SQLExecute(QStringLiteral("delete from Dates"));
        Globals::DB->Commit();
        TestSupport::ModalAnswer answer([](QWidget *modal) { modal->close(); }, 300);
        w->menuItem(QStringLiteral("miEdit"))->trigger();
        QVERIFY(TestSupport::runEventsPast(350));
        QVERIFY(!answer.answered());
        QVERIFY(!AddWindow::HasInstance());
    }

    void windowCommandsOpenTheirWindows_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::newRow("about") << "miAbout"
                               << "AboutWindow";
        QTest::newRow("preferences") << "miPrefs"
                                     << "PrefsWindow";
    }
    void windowCommandsOpenTheirWindows()
    {
        QFETCH(QString, item);
        QFETCH(QString, window);
        QString shown;
        TestSupport::ModalAnswer answer([&](QWidget *modal) {
            // The class name comes from the window's meta-object, so one answer serves both data
            // rows without a cast to each type.
            shown = QString::fromUtf8(modal->metaObject()->className());
            if (auto *win = qobject_cast<Window *>(modal))
                win->Close();
        });
        w->menuItem(item)->trigger();
        QVERIFY(answer.answered());
        QCOMPARE(shown, window);
    }

    void keysOfTheWindowAndTheList()
    {
        addTen();
        w->Show();
        QVERIFY(QTest::qWaitForWindowExposed(w, 30000));
        w->Listbox1->setFocus();
        // Qt reports the Command key as ControlModifier on macOS, so these key tests hold there as
        // well.
        QTest::keyClick(w->Listbox1, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(w->Listbox1->SelCount(), 10);
        // The plain key has to be tried before the shortcut: once the window is hidden, a later
        // key press would prove nothing.
        QTest::keyClick(w->Listbox1, Qt::Key_W);
        QVERIFY(w->isVisible());
        QTest::keyClick(w->Listbox1, Qt::Key_W, Qt::ControlModifier);
        QVERIFY(!w->isVisible());
        QVERIFY(MainWindow::HasInstance()); // hidden, not closed
    }

    // Command+W hides the window from whichever control has the keyboard, Shift held or not;
    // a plain "w" does not.
    void commandWHidesFromEachControl_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("category menu") << "pmFilter" << Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::newRow("period menu, Shift held") << "pmFuturePast" << (Qt::ControlModifier | Qt::ShiftModifier);
        QTest::newRow("search field") << "QxSearchField1" << Qt::KeyboardModifiers(Qt::ControlModifier);
    }
    void commandWHidesFromEachControl()
    {
        QFETCH(QString, control);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        addTen();
        w->Show();
        QVERIFY(QTest::qWaitForWindowExposed(w, 30000));
        auto *target = w->findChild<QWidget *>(control);
        QVERIFY(target);
        // A control gets the keyboard focus only in the active window, and activation may take a
        // while. The test waits for the focus before it sends a key, so that the key really starts
        // at the control named in the data row.
        QApplication::setActiveWindow(w);
        target->setFocus();
        QTRY_VERIFY(target->hasFocus());
        QTest::keyClick(target, Qt::Key_W);
        QVERIFY(w->isVisible());
        QTest::keyClick(target, Qt::Key_W, modifiers);
        QVERIFY(!w->isVisible());
        QVERIFY(MainWindow::HasInstance());
    }

    // Home and End go to the first and the last row, scrolled into view, and the menus follow.
    void homeAndEndGoToTheEndsOfTheList()
    {
        addTen();
        w->Show();
        QApplication::setActiveWindow(w);
        w->Listbox1->setFocus();
        QTRY_VERIFY(w->Listbox1->hasFocus());
        w->Listbox1->setListIndex(4);
        QTest::keyClick(w->Listbox1, Qt::Key_End);
        QCOMPARE(w->Listbox1->ListIndex(), 9);
        QCOMPARE(w->Listbox1->SelCount(), 1);
        // The bottom corner of row 9 is tested because a row that shows just its upper part would
        // pass a test of its top.
        QVERIFY(w->Listbox1->viewport()->rect().contains(
            w->Listbox1->visualRect(w->Listbox1->model()->index(9, 0)).bottomLeft()));
        QTest::keyClick(w->Listbox1, Qt::Key_Home);
        QCOMPARE(w->Listbox1->ListIndex(), 0);
        QCOMPARE(w->Listbox1->SelCount(), 1);
        QCOMPARE(w->Listbox1->ScrollPosition(), 0);

        // Starts again with nothing selected, which disables Edit. End must then both select the
        // last row and enable the command.
        w->Listbox1->setListIndex(-1);
        QVERIFY(!w->menuItem(QStringLiteral("miEdit"))->isEnabled());
        QTest::keyClick(w->Listbox1, Qt::Key_End);
        QCOMPARE(w->Listbox1->ListIndex(), 9);
        QVERIFY(w->menuItem(QStringLiteral("miEdit"))->isEnabled());
    }

    // Each menu of the bar opens with Alt and its letter.
    void menusOpenWithTheirAltLetter_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("menu");
        QTest::newRow("File") << int(Qt::Key_F) << "FileMenu";
        QTest::newRow("Edit") << int(Qt::Key_E) << "EditMenu";
        QTest::newRow("Help") << int(Qt::Key_H) << "HelpMenu";
    }
    void menusOpenWithTheirAltLetter()
    {
        QFETCH(int, key);
        QFETCH(QString, menu);
        w->Show();
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTest::keyClick(w, Qt::Key(key), Qt::AltModifier);
        QWidget *popup = QApplication::activePopupWidget();
        QVERIFY(popup);
        QCOMPARE(popup, w->menuItem(menu)->menu());
        // An open popup would take the keys of the next data row.
        popup->close();
    }

    // Tab and Shift+Tab go round the window's controls in its order and leave the selection alone.
    void tabGoesRoundTheControls()
    {
        addTen();
        w->Show();
        QApplication::setActiveWindow(w);
        w->Listbox1->setListIndex(2);
        w->QxSearchField1->SetFocus();
        QTRY_VERIFY(w->QxSearchField1->hasFocus());
        // The search field stands at both ends, so the loop also covers the step from the last
        // control back to the first.
        const QList<QWidget *> order = {w->QxSearchField1, w->Listbox1, w->pmFilter, w->pmFuturePast,
                                        w->QxSearchField1};
        for (int i = 1; i < order.size(); ++i) {
            QTest::keyClick(w->focusWidget(), Qt::Key_Tab);
            QCOMPARE(w->focusWidget(), order[i]);
        }
        // The focus is on the last of five entries, index 4, so the way back starts at 3,
        // pmFuturePast, and ends at 0, the search field.
        for (int i = order.size() - 2; i >= 0; --i) {
            QTest::keyClick(w->focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(w->focusWidget(), order[i]);
        }
        QCOMPARE(w->Listbox1->ListIndex(), 2);
        QCOMPARE(w->Listbox1->SelCount(), 1);

        // Arrow keys still move the selection.
        w->Listbox1->setFocus();
        QTest::keyClick(w->Listbox1, Qt::Key_Down);
        QCOMPARE(w->Listbox1->ListIndex(), 3);
    }

    // Space presses the focused button, and the delete question opens on "No".
    void spaceInTheDeleteQuestionKeepsTheEvent()
    {
        addTen();
        w->Show(); // the question is then a sheet over the window
        w->Listbox1->setListIndex(3);
        QString focused;
        TestSupport::ModalAnswer answer([&](QWidget *modal) {
            // If no control had the focus, Space would go to the window itself and the recorded
            // name would stay empty, so the comparison below fails with a clear value.
            QWidget *focus = modal->focusWidget();
            focused = focus ? focus->objectName() : QString();
            QTest::keyClick(focus ? focus : modal, Qt::Key_Space);
        });
        w->DeleteEntries();
        QVERIFY(answer.answered());
        QCOMPARE(focused, QStringLiteral("btnNo"));
        QCOMPARE(EventDb::count(), 10);
    }

    // Chosen from the menu, Select All does what its key does: in the list it selects every row,
    // in the search field (which leaves command keys alone) nothing.
    void selectAllFromTheMenu()
    {
        addTen();
        w->Show();
        QApplication::setActiveWindow(w);
        w->Listbox1->setListIndex(4);
        w->QxSearchField1->SetFocus();
        QTRY_VERIFY(w->QxSearchField1->hasFocus());
        w->menuItem(QStringLiteral("EditSelectAll"))->trigger();
        QCOMPARE(w->Listbox1->SelCount(), 1);

        w->Listbox1->setFocus();
        QTRY_VERIFY(w->Listbox1->hasFocus());
        w->menuItem(QStringLiteral("EditSelectAll"))->trigger();
        QCOMPARE(w->Listbox1->SelCount(), 10);
    }

    // Assistive technology finds the three menus in the bar of a window made after a close, also
    // once the first window's bar had been read.
    void remadeWindowsMenuBarIsReadable()
    {
        // Counts a menu just when its interface is valid and its parent is the bar of the window
        // asked about, so an entry left over from an earlier window is not taken for a current
        // one. Without an interface for the bar the result is empty.
        auto menus = [](MainWindow *win) {
            QStringList names;
            QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(win->menuBar());
            for (int i = 0; bar && i < bar->childCount(); ++i) {
                QAccessibleInterface *menu = bar->child(i);
                if (menu && menu->isValid() && menu->parent() && menu->parent()->object() == win->menuBar())
                    names << menu->text(QAccessible::Name);
            }
            return names;
        };
        const QStringList expected = {QStringLiteral("File"), QStringLiteral("Edit"), QStringLiteral("Help")};
        QCOMPARE(menus(w), expected);
        w->Close();
        // Qt puts off a deletion asked for with deleteLater() until an event loop runs. Sending
        // those events here gets it done before the next window is made, so that the test has a
        // real replacement.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w = MainWindow::Instance();
        QCOMPARE(menus(w), expected);
    }

    // Windows that need a decision from the user have no title-bar buttons. Preferences and About
    // can be closed, the add/edit and category windows can also be minimized, and none of the nine
    // can be maximized.
    void titleBarButtons_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("close");
        QTest::addColumn<bool>("minimize");
        QTest::addColumn<bool>("maximize");
        QTest::newRow("question") << "AskWindow" << false << false << false;
        QTest::newRow("note") << "NotifyWindow" << false << false << false;
        QTest::newRow("error box") << "NotifyBoxWindow" << false << false << false;
        QTest::newRow("alert") << "EventWindow" << false << false << false;
        QTest::newRow("date picker") << "Calendar" << false << false << false;
        QTest::newRow("preferences") << "PrefsWindow" << true << false << false;
        QTest::newRow("about") << "AboutWindow" << true << false << false;
        QTest::newRow("add/edit") << "AddWindow" << true << true << false;
        QTest::newRow("categories") << "ListWindow" << true << true << false;
    }
    // Each window asks the window manager for the title-bar buttons it has and for no others.
    void titleBarButtons()
    {
        QFETCH(QString, window);
        QFETCH(bool, close);
        QFETCH(bool, minimize);
        QFETCH(bool, maximize);
        // Holds functions and not windows, so that a data row makes just the window it names. A
        // name in the data table without an entry here makes at() throw.
        const std::map<QString, std::function<Window *()>> make = {
            {"AskWindow", [] { return Window::New<AskWindow>(); }},
            {"NotifyWindow", [] { return Window::Instance<NotifyWindow>(); }},
            {"NotifyBoxWindow", [] { return Window::Instance<NotifyBoxWindow>(); }},
            {"EventWindow", [] { return EventWindow::Instance(); }},
            {"Calendar", [] { return Calendar::Instance(); }},
            {"PrefsWindow", [] { return PrefsWindow::Instance(); }},
            {"AboutWindow", [] { return AboutWindow::Instance(); }},
            {"AddWindow", [] { return AddWindow::Instance(); }},
            {"ListWindow", [] { return ListWindow::Instance(); }},
        };
        Window *win = make.at(window)();
        const Qt::WindowFlags flags = win->windowFlags();
        QCOMPARE(flags.testFlag(Qt::WindowCloseButtonHint), close);
        QCOMPARE(flags.testFlag(Qt::WindowMinimizeButtonHint), minimize);
        QCOMPARE(flags.testFlag(Qt::WindowMaximizeButtonHint), maximize);
        // Without this the window manager adds its own defaults to what the window asks for.
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        // Several of these are shared instances; closing them keeps one data row from handing its
        // window to the next.
        win->Close();
    }

    void filterHandlersRefreshAsTheyShould()
    {
        Globals::DB->SQLExecute(QStringLiteral("insert into List (Name, ID) values ('Other', 2)"));
        Globals::DB->Commit();
        w->PopulateCategories();
        // Filling the menu selects nothing by itself. Its three rows are the one for all
        // categories, the one the database starts with and "Other".
        QCOMPARE(w->pmFilter->ListIndex(), -1);
        QCOMPARE(w->pmFilter->ListCount(), 3);
        w->pmFilter->setListIndex(0);
        addTen();

        // A search keeps the position; a period change selects the first row.
        w->Listbox1->setListIndex(4);
        w->QxSearchField1->setText(QStringLiteral("%"));
        w->QxSearchField1_BeginSearch(w->QxSearchField1->Text());
        QCOMPARE(w->Listbox1->ListIndex(), 4);
        w->pmFuturePast->setListIndex(1);
        QCOMPARE(w->Listbox1->ListIndex(), 0);

        // Choosing a category ends the search.
        w->QxSearchField1->setText(QStringLiteral("zzz"));
        w->QxSearchField1_BeginSearch(w->QxSearchField1->Text());
        QCOMPARE(w->Listbox1->ListCount(), 0);
        w->pmFilter->setListIndex(1);
        QCOMPARE(w->QxSearchField1->Text(), QString());
        QCOMPARE(w->Listbox1->ListCount(), 10);
        // The ten events are in the category of row 1, so all return once the search text is
        // cleared. "Other" in row 2 has none, which shows that the list is now filtered by
        // category.
        w->pmFilter->setListIndex(2);
        QCOMPARE(w->Listbox1->ListCount(), 0);
    }

    void refreshCommandArmsTheAlerts()
    {
        addTen();
        w->Listbox1->setListIndex(6);
        // A new window starts with this flag set, and the refill in addTen() has already cleared
        // it. Row 6 is in the middle of the list, so a jump to either end or a lost selection
        // would be noticed below.
        QVERIFY(!w->CheckForAlerts);
        w->menuItem(QStringLiteral("miRefresh"))->trigger();
        QVERIFY(!w->CheckForAlerts); // the pass ran and cleared it
        QCOMPARE(w->Listbox1->ListIndex(), 6);
    }

    void closeSavesSettingsAndTheNextWindowStartsFresh()
    {
        // The category choice is saved only from a menu that has been filled, so fill it before
        // choosing row 0. The end of this test covers the other case.
        w->PopulateCategories();
        w->pmFilter->setListIndex(0);
        addTen();
        w->Listbox1->setListIndex(3);
        // Choice 2 shows past events. The ten lie in 2027, after the fixed day, so the list
        // empties and the saved position is -1 and not the 3 selected before.
        w->pmFuturePast->setListIndex(2);
        w->Close();
        QCOMPARE(SupPrefs::GetPref(QStringLiteral("Idx")), QStringLiteral("-1")); // past only: empty list
        QCOMPARE(SupPrefs::GetPref(QStringLiteral("FuturePast")), QStringLiteral("2"));
        QCOMPARE(SupPrefs::GetPref(QStringLiteral("Filter")), QStringLiteral("0"));
        QCOMPARE(SupPrefs::GetPref(QStringLiteral("W")), Str(w->Width()));

        // The new window does not take up the saved choices yet: the list is empty, the period
        // menu is on its first row and the category menu has one row.
        w = MainWindow::Instance();
        QVERIFY(w->CheckForAlerts);
        QCOMPARE(w->Listbox1->ListCount(), 0);
        QCOMPARE(w->pmFuturePast->ListIndex(), 0);
        QCOMPARE(w->pmFilter->ListCount(), 1);
        // A window whose list was filled but whose category menu never was leaves the saved
        // category as it is, and saves the rest.
        SupPrefs::PutPref(QStringLiteral("Filter"), QStringLiteral("1"));
        w->UpdateList(-1);
        w->Close();
        QCOMPARE(SupPrefs::GetPref(QStringLiteral("Filter")), QStringLiteral("1"));
        QCOMPARE(SupPrefs::GetPref(QStringLiteral("FuturePast")), QStringLiteral("0"));
    }

    void rowsAlternateThemeColoursAndRightClickShowsTheFileMenu()
    {
        EventDb::add(Date::FromFields(2027, 1, 1), QStringLiteral("a"));
        EventDb::add(Date::FromFields(2027, 1, 2), QStringLiteral("b"));
        w->UpdateList(-1);
        w->setWidth(450);
        w->setHeight(364);
        w->Show();
        QVERIFY(QTest::qWaitForWindowExposed(w, 30000));
        // If the theme gave both rows one colour, the checks of alternation below would pass
        // without proving anything.
        QVERIFY(Globals::GetThemeColor(56) != Globals::GetThemeColor(57));
        const QImage shot = w->Listbox1->viewport()->grab().toImage();
        // Two pixels in from the right edge of the last column checked, to read the row's
        // background and not its text. Rows are 48 high, so y = 2, 50 and 98 fall in rows 0, 1 and
        // 2, and row 2 has no event: the striping goes on below the list's end.
        const int x = w->Listbox1->columnViewportPosition(3) + w->Listbox1->columnWidth(3) - 2;
        QCOMPARE(shot.pixelColor(x, 2), Globals::GetThemeColor(56));
        QCOMPARE(shot.pixelColor(x, 48 + 2), Globals::GetThemeColor(57));
        QCOMPARE(shot.pixelColor(x, 96 + 2), Globals::GetThemeColor(56)); // below the last row

        w->Listbox1->setListIndex(1);
        QString shown;
        bool editEnabled = false;
        // Must be started before the click, because the open menu holds up the call that opened
        // it. The timer fires inside that wait, notes the menu's name and state, and closes it so
        // that the test can go on.
        QTimer::singleShot(100, w, [&] {
            if (auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                shown = popup->objectName();
                editEnabled = w->menuItem(QStringLiteral("miEdit"))->isEnabled();
                popup->close();
            }
        });
        const QPoint row0 = w->Listbox1->visualRect(w->Listbox1->model()->index(0, 0)).center();
        QTest::mouseClick(w->Listbox1->viewport(), Qt::RightButton, {}, row0);
        QCOMPARE(shown, w->menuItem(QStringLiteral("FileMenu"))->menu()->objectName());
        QVERIFY(editEnabled);
    }

    // A right-click acts on the row it points at: a row outside the selection is selected alone
    // before the menu shows, one inside a multiple selection or below the last row leaves the
    // selection as it is. The menu's command is the click's whole effect.
    void rightClickActsOnTheRowPointedAt_data()
    {
        // For the first row of data: "a" is selected, the click on row 2 selects "c" alone, and
        // deleting it stores "a" and "b". Row 2 no longer exists, so the selection ends on the new
        // last row, 1.
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<int>("clicked"); // -1: below the last row
        QTest::addColumn<QList<int>>("inMenu");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QList<int>>("after");
        QTest::newRow("row outside the selection")
            << QList<int>{0} << 2 << QList<int>{2} << "miDelete" << QStringList{"a", "b"} << QList<int>{1};
        QTest::newRow("row with nothing selected")
            << QList<int>{} << 1 << QList<int>{1} << "miDelete" << QStringList{"a", "c"} << QList<int>{1};
        QTest::newRow("row inside a multiple selection")
            << QList<int>{0, 2} << 2 << QList<int>{0, 2} << "miDelete" << QStringList{"b"} << QList<int>{0};
        QTest::newRow("below the last row")
            << QList<int>{1} << -1 << QList<int>{1} << "miDelete" << QStringList{"a", "c"} << QList<int>{1};
        // The refresh selects the first selected row; the click does not select its row after it.
        QTest::newRow("refresh from inside a multiple selection")
            << QList<int>{0, 2} << 2 << QList<int>{0, 2} << "miRefresh" << QStringList{"a", "b", "c"} << QList<int>{0};
    }
    void rightClickActsOnTheRowPointedAt()
    {
        QFETCH(QList<int>, before);
        QFETCH(int, clicked);
        QFETCH(QList<int>, inMenu);
        QFETCH(QString, item);
        QFETCH(QStringList, stored);
        QFETCH(QList<int>, after);
        SupPrefs::PutPref(QStringLiteral("ConfirmDeletes"), BoolText(false));
        for (const char *description : {"a", "b", "c"})
            EventDb::add(Date::FromFields(2027, 1, 1 + description[0] - 'a'), QString::fromLatin1(description));
        w->UpdateList(-1);
        w->setWidth(450);
        w->setHeight(364);
        w->Show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->Listbox1->setListIndex(-1);
        for (int row : before)
            w->Listbox1->setSelected(row, true);
        // Brings the commands' enabled state into line with the selection just set up, so that a
        // change seen in the menu comes from the right-click.
        w->HandleMenuStatus();

        auto selection = [this] {
            QList<int> rows;
            for (int i = 0; i < w->Listbox1->ListCount(); ++i)
                if (w->Listbox1->Selected(i))
                    rows << i;
            return rows;
        };
        QList<int> seen;
        bool editEnabled = false;
        bool deleteEnabled = false;
        bool removeEnabled = false;
        bool shown = false;
        // Polls because the moment the menu opens is not known. The selection and the commands are
        // read while it is open, before the chosen command can change them.
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, w, [&] {
            auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!popup)
                return;
            // Stopped first, since the click on the menu item may run events and would otherwise
            // let this handler start again inside itself.
            poll.stop();
            shown = true;
            seen = selection();
            editEnabled = w->menuItem(QStringLiteral("miEdit"))->isEnabled();
            deleteEnabled = w->menuItem(QStringLiteral("miDelete"))->isEnabled();
            removeEnabled = w->btnAddRemove->RemoveEnabled();
            QAction *choice = w->menuItem(item);
            // Clicks the item where the menu draws it and does not call trigger(), so that the
            // test goes through the menu as the user does.
            QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(choice).center());
            if (popup->isVisible()) // a disabled item: the menu stays open
                popup->close();
        });
        poll.start();
        // For -1 the point is at y = 3 * 48 + 20 = 164, which is 20 below the end of the third
        // row. At a window height of 364 the list is 281 high, so the point is still inside it.
        const QPoint at = clicked >= 0 ? w->Listbox1->visualRect(w->Listbox1->model()->index(clicked, 0)).center()
                                       : QPoint(20, 3 * 48 + 20);
        // The menu opens on the press and takes the release, which the list never sees.
        QTest::mousePress(w->Listbox1->viewport(), Qt::RightButton, {}, at);
        QTRY_VERIFY(shown);
        QCOMPARE(seen, inMenu);
        QCOMPARE(editEnabled, !inMenu.isEmpty());
        QCOMPARE(deleteEnabled, !inMenu.isEmpty());
        QCOMPARE(removeEnabled, !inMenu.isEmpty());

        SecondConnection other(Globals::DB->DatabaseFile());
        // Retried until it matches, as the command may take effect after the menu has closed. The
        // selection is compared after that, when the delete or refresh is done.
        QTRY_COMPARE(other.column("SELECT Description FROM Dates ORDER BY Description"), stored);
        QCOMPARE(selection(), after);
    }

    void editMenuWorksInTheSearchField()
    {
        w->Show();
        QApplication::setActiveWindow(w);
        w->QxSearchField1->SetFocus();
        QTRY_VERIFY(w->QxSearchField1->hasFocus());
        w->QxSearchField1->setText(QStringLiteral("dentist"));
        w->QxSearchField1->setSelStart(0);
        w->QxSearchField1->setSelLen(4);
        auto trigger = [this](const char *name) { w->menuItem(QString::fromLatin1(name))->trigger(); };

        // Cutting the first four letters of "dentist" leaves "ist". With the caret moved to 3, the
        // end, the paste gives "istdent".
        trigger("EditCut");
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("dent"));
        QCOMPARE(w->QxSearchField1->Text(), QStringLiteral("ist"));
        w->QxSearchField1->setSelStart(3);
        trigger("EditPaste");
        QCOMPARE(w->QxSearchField1->Text(), QStringLiteral("istdent"));
        w->QxSearchField1->setSelStart(0);
        w->QxSearchField1->setSelLen(3);
        trigger("EditCopy");
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("ist"));
        // Copying leaves the three letters selected, so Clear removes that same "ist" and "dent"
        // remains.
        trigger("EditClear");
        QCOMPARE(w->QxSearchField1->Text(), QStringLiteral("dent"));

        // Without the focus the field leaves the items alone.
        w->Listbox1->setFocus();
        QTRY_VERIFY(!w->QxSearchField1->hasFocus());
        trigger("EditClear");
        QCOMPARE(w->QxSearchField1->Text(), QStringLiteral("dent"));
    }

    void controlsKeepTheirLockedEdges()
    {
        w->Show();
        QVERIFY(QTest::qWaitForWindowExposed(w, 30000));
        w->setWidth(100);
        w->setHeight(100);
        QCOMPARE(w->Width(), MainWindow::MinWidth); // held at the minimum size
        QCOMPARE(w->Height(), MainWindow::MinHeight);
        // The minimum size is 260 by 160. The list starts at 42 and leaves 41 free below it, so
        // its height is 160 - 42 - 41 = 77. The layout may follow the resize a little later, hence
        // the retry.
        QTRY_COMPARE(w->Listbox1->geometry(), QRect(0, 42, 260, 77));

        w->setWidth(600);
        w->setHeight(500);
        QTRY_COMPARE(w->Listbox1->geometry(), QRect(0, 42, 600, 500 - 42 - 41));
        // At 600 by 500 the search field keeps its left edge and a right margin of 10 and becomes
        // 322 wide. The category menu does not move. The lower controls keep 11 below them, at y =
        // 469, and the period menu also keeps 23 on its right, at x = 432.
        QCOMPARE(w->QxSearchField1->geometry(), QRect(268, 6, 600 - 268 - 10, 31));
        QCOMPARE(w->pmFilter->geometry(), QRect(8, 10, 248, 20));
        QCOMPARE(w->btnAddRemove->geometry(), QRect(8, 500 - 11 - 20, 45, 20));
        QCOMPARE(w->pmFuturePast->geometry(), QRect(600 - 23 - 145, 500 - 11 - 20, 145, 20));
    }

    void placementFromThePreferences_data()
    {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        QTest::addColumn<QString>("wd");
        QTest::addColumn<QString>("ht");
        QTest::addColumn<QRect>("frame");
        // Centring uses the default size of 450 by 364, whatever size the window ends up with. On
        // a screen 1920 wide, x is 960 - 225 = 735, also for the rows below whose width is 260 or
        // 500.
        const int cx = ToInteger(screen.width() / 2.0 - 450 / 2.0);
        const int cy = ToInteger(screen.height() / 2.0 - 364 / 2.0);
        QTest::newRow("no keys") << ""
                                 << ""
                                 << ""
                                 << "" << QRect(cx, cy, 260, 160);
        QTest::newRow("stored") << "30"
                                << "40"
                                << "500"
                                << "300" << QRect(30, 40, 500, 300);
        QTest::newRow("-1 centres that coordinate") << "-1"
                                                    << "40"
                                                    << "500"
                                                    << "300" << QRect(cx, 40, 500, 300);
        // One pixel more than the screen's width is enough to reject the stored width. The height
        // of 300 and both coordinates are judged separately and kept.
        QTest::newRow("too wide falls back to the minimum")
            << "30"
            << "40" << QString::number(screen.width() + 1) << "300" << QRect(30, 40, 260, 300);
        // A corner on the screen is not enough: most of the width, and so of the title bar, must
        // be on it too, or that coordinate is centred.
        const QString bottom = QString::number(screen.height() - 24);
        // Just 30 of the 450 pixels would be on the screen, so x is centred. The top, 24 above the
        // bottom edge, is accepted and stays.
        QTest::newRow("corner on the screen, the window past its right edge")
            << QString::number(screen.width() - 30) << bottom << "450"
            << "364" << QRect(cx, screen.height() - 24, 450, 364);
        // Exactly half, 250 of 500 pixels, is on the screen, and that is still enough for the
        // position to be kept.
        QTest::newRow("half of the width on the screen") << QString::number(screen.width() - 250) << "40"
                                                         << "500"
                                                         << "300" << QRect(screen.width() - 250, 40, 500, 300);
    }
    void placementFromThePreferences()
    {
        QFETCH(QString, x);
        QFETCH(QString, y);
        QFETCH(QString, wd);
        QFETCH(QString, ht);
        QFETCH(QRect, frame);
        // The order matters. Closing saves the window's own settings and would overwrite keys
        // written earlier, and the placement is read when the next window is made.
        w->Close();
        const std::pair<const char *, QString> keys[] = {{"X", x}, {"Y", y}, {"W", wd}, {"H", ht}};
        for (const auto &[key, value] : keys)
            SupPrefs::PutPref(QString::fromUtf8(key), value);
        w = MainWindow::Instance();
        QCOMPARE(QRect(w->Left(), w->Top(), w->Width(), w->Height()), frame);
    }

    // A saved top that would put the window's title bar (or, with no frame, its menu bar) above
    // the available area brings it just within reach; a top that leaves it there is kept.
    void titleBarStaysWithinReach_data()
    {
        QTest::addColumn<int>("savedTop");
        // Tops on both sides of a usual menu bar height, close together around the point where the
        // saved value begins to be kept, plus two that are well below it.
        for (const int top : {0, 1, 10, 18, 19, 20, 40, 200})
            QTest::addRow("Y %d", top) << top;
    }
    void titleBarStaysWithinReach()
    {
        QFETCH(int, savedTop);
        w->Close();
        SupPrefs::PutPrefs({{QStringLiteral("X"), QStringLiteral("30")},
                            {QStringLiteral("Y"), QString::number(savedTop)},
                            {QStringLiteral("W"), QStringLiteral("450")},
                            {QStringLiteral("H"), QStringLiteral("300")}});
        w = MainWindow::Instance();
        const int areaTop = QGuiApplication::primaryScreen()->availableGeometry().top();
        // Before the window is shown its frame is what is known of it: its top is the menu bar's.
        const int menuBar = w->Top() - w->geometry().top();
        QVERIFY(menuBar > 0);
        // Top() is measured below the menu bar. With a bar 20 high and an area that starts at 0, a
        // saved 20 puts the bar at 0 and is kept, while 19 would put it at -1, so the frame is
        // moved to 0.
        if (savedTop - menuBar >= areaTop)
            QCOMPARE(w->Top(), savedTop);
        else
            QCOMPARE(w->frameGeometry().top(), areaTop);
        // Bringing the title bar within reach moves the window and must not change its size.
        QCOMPARE(QSize(w->Width(), w->Height()), QSize(450, 300));
        // Shown and framed, the frame's top is still on the area.
        w->Show();
        QVERIFY(QTest::qWaitForWindowExposed(w, 30000));
        // The window manager may add its frame after the window is exposed, which shifts the top
        // edge, so the check is repeated until it holds or times out.
        QTRY_VERIFY2(w->frameGeometry().top() >= areaTop,
                     qPrintable(QStringLiteral("frame top %1").arg(w->frameGeometry().top())));
    }
};

VEMMIT_TEST(tst_MainWindow)
#include "tst_MainWindow.moc"
