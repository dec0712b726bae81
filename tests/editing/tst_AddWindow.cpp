/*
 * Tests the window that adds and edits events by filling its fields, pressing its buttons and
 * reading the Dates table afterwards. Globals::EditRecNo, set before AddWindow::Instance(),
 * decides the kind of save: -1 inserts a new event, another number updates the event with that ID.
 * Around each test, init() fixes the clock and opens a new database, and cleanup() closes a window
 * left open. A successful save closes the window, whereas a refused or failed one shows a message
 * and keeps the input, so HasInstance() tells the two apart. MessageCatcher has to be armed before
 * the action that brings up a message.
 */
#include "EditingFixture.h"
#include "SecondConnection.h"

#include "app/Pictures.h"
#include "editing/AddWindow.h"
#include "editing/Calendar.h"
#include "eventlist/MainWindow.h"
#include "platform/BevelButton.h"
#include "platform/Canvas.h"
#include "platform/Clock.h"
#include "platform/PopupMenu.h"
#include "platform/Text.h"

#include <QAccessible>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include <cmath>

namespace {

// The day on which init() stops the clock; dates in these tests are mostly counted from it.
const QDate kToday(2026, 6, 15);

// Writes a day in the form the date label carries. The window parses that label on Save, so a test
// picks the event's date by setting this text.
QString longDate(QDate day)
{
    return Date::FromFields(day.year(), day.month(), day.day()).LongDate();
}

// A window as the new-event command leaves it, on screen, for the user to fill in.
AddWindow *newEventWindow()
{
    // Has to come before Instance(), because a window created while another number is set comes up
    // for an edit.
    Globals::EditRecNo = -1;
    AddWindow *w = AddWindow::Instance();
    w->edDescription->clear();
    w->edNotes->clear();
    w->pmList->setListIndex(0);
    w->edAlert->setText(QStringLiteral("1"));
    w->show();
    return w;
}

// Types a text key by key, with Return between its lines. Use line breaks for the notes alone: in
// the description Return saves and closes the window. An empty text just moves the focus.
void typeInto(QWidget *field, const QString &text)
{
    field->setFocus();
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClicks(field, lines[i]);
    }
}

} // namespace

class tst_AddWindow : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Fixed before a window exists, since a new window takes its first date from this clock.
        Clock::setFixedNow(QDateTime(kToday, QTime(14, 20)));
        openFreshDatabase();
    }

    void cleanup()
    {
        // A test that stopped at a failed check may leave its window open, and Instance() would
        // then hand that window, with its old contents, to the next test.
        if (AddWindow::HasInstance())
            AddWindow::Instance()->Close();
        // Without a fixed time the clock runs normally again.
        Clock::setFixedNow(std::nullopt);
    }

    void opensForANewEvent()
    {
        // Neither the names nor the IDs are added in sorted order, so a window that sorted its
        // rows would show it.
        execSql(QStringLiteral("INSERT INTO List (Name, ID) VALUES ('Work', 7)"));
        execSql(QStringLiteral("INSERT INTO List (Name, ID) VALUES ('Birthdays', 3)"));
        Globals::EditRecNo = -1;
        AddWindow *w = AddWindow::Instance();
        QCOMPARE(w->lblDate->text(), longDate(kToday));
        QCOMPARE(w->Canvas1->Backdrop(), SymbolAdd48());
        // The rows come as the database returns them, unsorted.
        QStringList rows;
        for (int i = 0; i < w->pmList->ListCount(); ++i)
            rows << w->pmList->List(i);
        QStringList expected;
        // The expected rows come from the same kind of query instead of a fixed list, because SQL
        // promises no order without ORDER BY.
        auto rs = Globals::DB->SQLSelect(QStringLiteral("SELECT * FROM List"));
        for (; !rs->Eof(); rs->MoveNext())
            expected << rs->Field(QStringLiteral("Name")).StringValue();
        QCOMPARE(rows, expected);
        QCOMPARE(w->pmList->ListIndex(), 0);
    }

    void opensForAnEdit()
    {
        // No event 12 exists, and none is needed: opening the window does not load the event. The
        // label keeps its placeholder, and whoever opens the window fills in the fields.
        Globals::EditRecNo = 12;
        AddWindow *w = AddWindow::Instance();
        QCOMPARE(w->lblDate->text(), QStringLiteral("date"));
        QCOMPARE(w->Canvas1->Backdrop(), Edit48());
    }

    void savesANewEventAsTyped()
    {
        AddWindow *w = newEventWindow();
        QPointer<AddWindow> guard = w;
        w->lblDate->setText(longDate(kToday.addDays(10)));
        // The quotes, the semicolon and the comment dashes would break or alter a statement into
        // which the text was pasted, so storing them unchanged shows that the text is passed as
        // data.
        const QString description = QStringLiteral("Tom's \"big\" day; DROP TABLE Dates --");
        typeInto(w->edDescription, description);
        typeInto(w->edNotes, QStringLiteral("line one\nline 'two'"));
        // newEventWindow() has put "1" here, and typing would add to it instead of replacing it.
        w->edAlert->clear();
        typeInto(w->edAlert, QStringLiteral("3"));
        QTest::mouseClick(w->btnOK, Qt::LeftButton);

        QVERIFY(!AddWindow::HasInstance());
        const auto events = storedEvents();
        QCOMPARE(events.size(), 1);
        const QVariantMap e = events.first();
        QCOMPARE(e[QStringLiteral("Description")].toString(), description);
        QCOMPARE(e[QStringLiteral("Notes")].toString(), QStringLiteral("line one\nline 'two'"));
        // No category was picked, so this is the one the fresh database comes with, selected at
        // row 0.
        QCOMPARE(e[QStringLiteral("List")].toString(), QStringLiteral("Miscellaneous"));
        QCOMPARE(e[QStringLiteral("Alert")].toInt(), 3);
        QCOMPARE(e[QStringLiteral("WasAlerted")].toInt(), 0);
        const double secs = e[QStringLiteral("TotalSecs")].toDouble();
        QCOMPARE(secs, Date::FromFields(2026, 6, 25).TotalSeconds());
        // A whole number of days: the event is stored at midnight, without the 14:20 of the fixed
        // clock.
        QCOMPARE(std::fmod(secs, 86400.0), 0.0);
    }

    // Rows for how the typed lead becomes the stored one. The number at the start of the text
    // counts, without its fraction, and a text without a number gives 0. Values from -1 to 31 are
    // kept and others become 1. For today or an earlier day the result is 0 whatever was typed.
    void alertLead_data()
    {
        QTest::addColumn<int>("daysAhead");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        QTest::newRow("today silences a lead") << 0 << "5" << 0;
        QTest::newRow("tomorrow keeps it") << 1 << "5" << 5;
        // -1 stands for no alert and is kept for a future day, although it is below zero.
        QTest::newRow("no alert ahead") << 1 << "-1" << -1;
        QTest::newRow("no alert today becomes 0") << 0 << "-1" << 0;
        QTest::newRow("no alert in the past becomes 0") << -30 << "-1" << 0;
        // Out of range means the default of 1, not the nearest limit: 32 does not become 31.
        QTest::newRow("above the range") << 1 << "32" << 1;
        QTest::newRow("below the range") << 1 << "-2" << 1;
        QTest::newRow("far above") << 1 << "100" << 1;
        QTest::newRow("top of the range") << 1 << "31" << 31;
        // An empty field counts as 0, which lies within the range, so it does not fall back to 1.
        QTest::newRow("empty") << 1 << "" << 0;
        QTest::newRow("letters") << 1 << "soon" << 0;
        QTest::newRow("number and words") << 1 << "7 days" << 7;
        QTest::newRow("fraction truncates") << 1 << "2.9" << 2;
        // Typed 99 would give 1 for a future day, but yesterday's date makes it 0.
        QTest::newRow("past out of range") << -1 << "99" << 0;
    }

    void alertLead()
    {
        QFETCH(int, daysAhead);
        QFETCH(QString, typed);
        QFETCH(int, stored);
        AddWindow *w = newEventWindow();
        w->lblDate->setText(longDate(kToday.addDays(daysAhead)));
        typeInto(w->edDescription, QStringLiteral("x"));
        w->edAlert->clear();
        typeInto(w->edAlert, typed);
        QTest::mouseClick(w->btnOK, Qt::LeftButton);
        const auto events = storedEvents();
        // Odd leads never block saving in these rows: the event is stored each time, with the
        // corrected number.
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first()[QStringLiteral("Alert")].toInt(), stored);
    }

    void checksRefuseIncompleteInput_data()
    {
        QTest::addColumn<bool>("noCategories");
        QTest::addColumn<bool>("emptyCategoryName");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("dateText");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("focusToDescription");
        const QString category =
            QStringLiteral("You need to assign the event to a list, use the 'Manage' button to create a list.");
        const QString good = longDate(kToday);
        // Two things are missing here and the message is about the category, so that check comes
        // before the one for the description.
        QTest::newRow("no categories, no description") << true << false << "" << good << category << false;
        QTest::newRow("category with an empty name") << false << true << "x" << good << category << false;
        QTest::newRow("no description") << false << false << "" << good << "You need to supply a description." << true;
        // The description is checked before the date: both are wrong, yet only the first is
        // reported.
        QTest::newRow("no description, no date") << false << false << ""
                                                 << "no date"
                                                 << "You need to supply a description." << true;
        QTest::newRow("date that does not parse") << false << false << "x"
                                                  << "the day after"
                                                  << "Unable to compile the date." << false;
    }

    void checksRefuseIncompleteInput()
    {
        QFETCH(bool, noCategories);
        QFETCH(bool, emptyCategoryName);
        QFETCH(QString, description);
        QFETCH(QString, dateText);
        QFETCH(QString, message);
        QFETCH(bool, focusToDescription);
        // The categories are changed before the window is created, because it reads them while
        // opening.
        if (noCategories)
            execSql(QStringLiteral("DELETE FROM List"));
        if (emptyCategoryName)
            execSql(QStringLiteral("UPDATE List SET Name = ''"));
        AddWindow *w = newEventWindow();
        w->lblDate->setText(dateText);
        typeInto(w->edDescription, description);
        typeInto(w->edNotes, QStringLiteral("kept"));
        // Puts the focus on a field that none of the checks moves it to, so a jump to the
        // description can be told from no move.
        w->edAlert->setFocus();

        MessageCatcher messages;
        // The message window is modal and runs inside the click below, which does not return until
        // the message is answered.
        messages.arm();
        QTest::mouseClick(w->btnOK, Qt::LeftButton);
        // Compares the whole list, so a second message after the first would fail as well.
        QCOMPARE(messages.texts, QStringList{message});
        QVERIFY(AddWindow::HasInstance());
        QVERIFY(w->isVisible());
        QCOMPARE(w->edNotes->toPlainText(), QStringLiteral("kept"));
        // Works both ways: the focus must go to the description when that is what is missing, and
        // must not for the other refusals.
        QCOMPARE(w->focusWidget() == w->edDescription, focusToDescription);
        QVERIFY(storedEvents().isEmpty());
    }

    void blankDescriptionIsADescription()
    {
        AddWindow *w = newEventWindow();
        // Three blanks pass the check that refuses an empty description, and they are stored
        // untrimmed.
        typeInto(w->edDescription, QStringLiteral("   "));
        QTest::mouseClick(w->btnOK, Qt::LeftButton);
        QCOMPARE(storedEvents().size(), 1);
        QCOMPARE(storedEvents().first()[QStringLiteral("Description")].toString(), QStringLiteral("   "));
    }

    // A screen reader says which field it is in: each field is labelled by the label beside it,
    // and a text field is named by that label's text (a menu is named by its chosen row).
    void fieldsAreNamedByTheirLabels_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("label");
        QTest::newRow("description") << "edDescription"
                                     << "Description:";
        QTest::newRow("notes") << "edNotes"
                               << "Notes:";
        QTest::newRow("category") << "pmList"
                                  << "Category:";
        QTest::newRow("alert lead") << "edAlert"
                                    << "Alert me:";
    }
    void fieldsAreNamedByTheirLabels()
    {
        QFETCH(QString, field);
        QFETCH(QString, label);
        AddWindow *w = newEventWindow();
        // Looks the field up by its object name, so renaming an object in the window breaks this
        // test.
        auto *control = w->findChild<QWidget *>(field);
        QVERIFY(control);
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control);
        QVERIFY(iface);
        QStringList labelledBy;
        // Asks for the objects that act as labels of this control. The comparison below wants
        // exactly one, so a second label would fail too.
        for (const auto &[other, relation] : iface->relations(QAccessible::Label))
            labelledBy << other->text(QAccessible::Name);
        QCOMPARE(labelledBy, QStringList{label});
        if (iface->role() == QAccessible::EditableText)
            QCOMPARE(iface->text(QAccessible::Name), label);
    }

    void keys()
    {
        // Return in the notes is a line break; Return in the description saves.
        AddWindow *w = newEventWindow();
        typeInto(w->edNotes, QStringLiteral("a"));
        QTest::keyClick(w->edNotes, Qt::Key_Return);
        QTest::keyClicks(w->edNotes, QStringLiteral("b"));
        QVERIFY(w->isVisible());
        QCOMPARE(w->edNotes->toPlainText(), QStringLiteral("a\nb"));
        typeInto(w->edDescription, QStringLiteral("by keyboard"));
        // Saves through the keyboard alone; the notes were typed first because this key closes the
        // window.
        QTest::keyClick(w->edDescription, Qt::Key_Return);
        QVERIFY(!AddWindow::HasInstance());
        QCOMPARE(storedEvents().size(), 1);
        QCOMPARE(storedEvents().first()[QStringLiteral("Notes")].toString(), QStringLiteral("a\nb"));

        // Escape, from any field, and Cancel close without saving.
        for (int way = 0; way < 4; ++way) {
            // Each round closes its window, so the next one needs a new one.
            w = newEventWindow();
            typeInto(w->edDescription, QStringLiteral("not saved"));
            if (way == 0)
                QTest::keyClick(w->edDescription, Qt::Key_Escape);
            else if (way == 1)
                QTest::keyClick(w->edNotes, Qt::Key_Escape);
            else if (way == 2)
                QTest::keyClick(w->pmList, Qt::Key_Escape);
            else
                QTest::mouseClick(w->btnCancel, Qt::LeftButton);
            // The round's number goes into the failure message, as the four ways share this check:
            // 0 to 2 are Escape in the description, the notes and the category menu, 3 is Cancel.
            QVERIFY2(!AddWindow::HasInstance(), qPrintable(Str(way)));
            QVERIFY(!w->isVisible());
        }
        // Still the single event saved by keyboard above; the four abandoned ones left nothing.
        QCOMPARE(storedEvents().size(), 1);
    }

    void showModalReturnsAfterSave()
    {
        Globals::EditRecNo = -1;
        AddWindow *w = AddWindow::Instance();
        w->edAlert->setText(QStringLiteral("1"));
        // Registered in advance, since ShowModal() below returns only after the window has closed,
        // and it is the Return typed here that closes it.
        TestSupport::answerNextModal([](QWidget *modal) {
            auto *win = qobject_cast<AddWindow *>(modal);
            QVERIFY(win);
            QTest::keyClicks(win->edDescription, QStringLiteral("modal"));
            QTest::keyClick(win->edDescription, Qt::Key_Return);
        });
        w->ShowModal();
        QCOMPARE(storedEvents().size(), 1);
        QVERIFY(AddWindow::Instance() != w);
    }

    void editUpdatesTheEventAndClearsItsAlert()
    {
        execSql(QStringLiteral("INSERT INTO List (Name, ID) VALUES ('Work', 2)"));
        // Starts with WasAlerted at 1, so that the reset to 0 by the edit shows.
        execSql(QStringLiteral("INSERT INTO Dates (TotalSecs, Description, Notes, List, Alert, WasAlerted, ID) "
                               "VALUES (?, 'old', 'old notes', 'Miscellaneous', 4, 1, 41)"),
                {Date::FromFields(2026, 6, 20).TotalSeconds()});
        // A second event that must come through untouched, which proves that the update is limited
        // to the edited ID.
        execSql(QStringLiteral("INSERT INTO Dates (TotalSecs, Description, Notes, List, Alert, WasAlerted, ID) "
                               "VALUES (0, 'other', '', 'Miscellaneous', 2, 1, 42)"));
        Globals::EditRecNo = 41;
        AddWindow *w = AddWindow::Instance();
        w->lblDate->setText(longDate(QDate(2027, 1, 2)));
        w->edDescription->setText(QStringLiteral("new"));
        w->edNotes->setPlainText(QStringLiteral("new notes"));
        // Row 0 is the category the database came with, and row 1 is "Work", added above.
        w->pmList->setListIndex(1);
        w->edAlert->setText(QStringLiteral("9"));
        w->show();
        QTest::mouseClick(w->btnOK, Qt::LeftButton);
        QVERIFY(!AddWindow::HasInstance());

        const auto events = storedEvents();
        // Still two events: the edit changed its row instead of adding one.
        QCOMPARE(events.size(), 2);
        const QVariantMap e = events[0];
        QCOMPARE(e[QStringLiteral("ID")].toInt(), 41);
        QCOMPARE(e[QStringLiteral("Description")].toString(), QStringLiteral("new"));
        QCOMPARE(e[QStringLiteral("Notes")].toString(), QStringLiteral("new notes"));
        QCOMPARE(e[QStringLiteral("List")].toString(), QStringLiteral("Work"));
        QCOMPARE(e[QStringLiteral("Alert")].toInt(), 9);
        QCOMPARE(e[QStringLiteral("WasAlerted")].toInt(), 0);
        QCOMPARE(e[QStringLiteral("TotalSecs")].toDouble(), Date::FromFields(2027, 1, 2).TotalSeconds());
        QCOMPARE(events[1][QStringLiteral("Description")].toString(), QStringLiteral("other"));
        // Event 42 keeps its 1, while the edited event went back to 0.
        QCOMPARE(events[1][QStringLiteral("WasAlerted")].toInt(), 1);
    }

    void editOfAVanishedEventIsReported()
    {
        execSql(QStringLiteral("INSERT INTO Dates (TotalSecs, Description, Notes, List, Alert, WasAlerted, ID) "
                               "VALUES (0, 'other', '', 'Miscellaneous', 2, 1, 5)"));
        // No event has this ID, so the update finds no row. The window treats that as a failure
        // instead of closing as if it had saved, or adding a new event.
        Globals::EditRecNo = 99;
        AddWindow *w = AddWindow::Instance();
        w->lblDate->setText(longDate(kToday));
        w->edDescription->setText(QStringLiteral("gone"));
        w->show();
        MessageCatcher messages;
        messages.arm();
        QTest::mouseClick(w->btnOK, Qt::LeftButton);
        QCOMPARE(messages.texts.size(), 1);
        // Only the start is compared, as the rest of the text is not what this test is about.
        QVERIFY(messages.texts.first().startsWith(QStringLiteral("Database error: ")));
        QVERIFY(AddWindow::HasInstance() && w->isVisible());
        QCOMPARE(w->edDescription->text(), QStringLiteral("gone"));
        // Neither was an event inserted in place of the missing one, nor was the existing event
        // changed.
        QCOMPARE(storedEvents().size(), 1);
        QCOMPARE(storedEvents().first()[QStringLiteral("Description")].toString(), QStringLiteral("other"));
    }

    void longTextIsStoredWhole()
    {
        AddWindow *w = newEventWindow();
        w->lblDate->setText(longDate(kToday.addDays(3)));
        QString description(100000, QLatin1Char('d'));
        // A different last character makes a lost end visible: 99,999 times "d", then "!".
        description[99999] = QLatin1Char('!');
        QApplication::clipboard()->setText(description);
        w->edDescription->setFocus();
        // Pasting sends the text through the field's own input path. A QLineEdit accepts 32,767
        // characters by default, so the size checked below also proves that no such limit cuts it.
        QTest::keyClick(w->edDescription, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w->edDescription->text().size(), 100000);
        w->edNotes->setPlainText(description);
        QTest::mouseClick(w->btnOK, Qt::LeftButton);
        QVERIFY(!AddWindow::HasInstance());

        // Read through a connection of our own, not the program's.
        Database other;
        // The second connection sees committed data only, so finding the text here proves that the
        // save was committed.
        other.setDatabaseFile(Globals::DB->DatabaseFile());
        QVERIFY(other.Connect());
        auto rs = other.SQLSelect(QStringLiteral("SELECT Description, Notes FROM Dates"));
        QVERIFY(rs && !rs->Eof());
        // IdxField counts columns from 1: 1 is Description and 2 is Notes, in the order of the
        // SELECT.
        QCOMPARE(rs->IdxField(1).StringValue(), description);
        QCOMPARE(rs->IdxField(2).StringValue(), description);
    }

    void failedInsertKeepsTheWindowAndTheTable()
    {
        // From here on SQLite refuses each insert into Dates with this text, which stands in for a
        // write that fails.
        execSql(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE INSERT ON Dates BEGIN SELECT RAISE(ABORT, 'disk says no'); END"));
        AddWindow *w = newEventWindow();
        w->lblDate->setText(longDate(kToday.addDays(3)));
        typeInto(w->edDescription, QStringLiteral("try me"));
        typeInto(w->edNotes, QStringLiteral("notes"));
        MessageCatcher messages;
        messages.arm();
        QTest::mouseClick(w->btnOK, Qt::LeftButton);
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY(messages.texts.first().startsWith(QStringLiteral("Database error: ")));
        // The database's own reason has to reach the user, not just a general failure text.
        QVERIFY(messages.texts.first().contains(QStringLiteral("disk says no")));
        QVERIFY(AddWindow::HasInstance() && w->isVisible());
        QCOMPARE(w->edDescription->text(), QStringLiteral("try me"));
        QCOMPARE(w->edNotes->toPlainText(), QStringLiteral("notes"));
        QVERIFY(storedEvents().isEmpty());
        // The failed save holds no write lock against other programs.
        QVERIFY(SecondConnection(Globals::DB->DatabaseFile()).canWrite());

        // Once the cause is gone, Save again stores it.
        execSql(QStringLiteral("DROP TRIGGER refuse"));
        // The same window is used again without retyping, which works because the failed save left
        // its fields alone.
        QTest::mouseClick(w->btnOK, Qt::LeftButton);
        QVERIFY(!AddWindow::HasInstance());
        QCOMPARE(storedEvents().size(), 1);
    }

    void failedCommitKeepsTheWindowAndTheTable_data()
    {
        // -1 takes the path that inserts an event; 8 edits the event that the test stores
        // beforehand.
        QTest::addColumn<int>("editId");
        QTest::newRow("insert") << -1;
        QTest::newRow("update") << 8;
    }

    void failedCommitKeepsTheWindowAndTheTable()
    {
        QFETCH(int, editId);
        // A deferred foreign key is only checked at COMMIT: the write works, the commit fails.
        execSql(QStringLiteral("PRAGMA foreign_keys = ON"));
        execSql(QStringLiteral("CREATE TABLE Parent (id INTEGER PRIMARY KEY)"));
        // Parent stays empty, so any reference put into Guard is an orphan, and being deferred it
        // is not refused until the commit.
        execSql(QStringLiteral("CREATE TABLE Guard (ref INTEGER REFERENCES Parent(id) DEFERRABLE INITIALLY DEFERRED)"));
        // Stored before the trigger exists; in the "insert" case the trigger would otherwise make
        // this setup fail at its own commit.
        execSql(QStringLiteral("INSERT INTO Dates (TotalSecs, Description, Notes, List, Alert, WasAlerted, ID) "
                               "VALUES (0, 'before', '', 'Miscellaneous', 2, 1, 8)"));
        // Ties the orphan to the operation under test: saving event 8 fires it after UPDATE,
        // saving a new event after INSERT.
        execSql(QStringLiteral("CREATE TRIGGER orphan AFTER %1 ON Dates BEGIN INSERT INTO Guard VALUES (999); END")
                    .arg(editId == -1 ? QStringLiteral("INSERT") : QStringLiteral("UPDATE")));
        const auto before = storedEvents();

        Globals::EditRecNo = editId;
        AddWindow *w = AddWindow::Instance();
        w->lblDate->setText(longDate(kToday.addDays(2)));
        w->edDescription->setText(QStringLiteral("after"));
        w->show();
        MessageCatcher messages;
        messages.arm();
        QTest::mouseClick(w->btnOK, Qt::LeftButton);
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY(messages.texts.first().startsWith(QStringLiteral("Database error: ")));
        QVERIFY(AddWindow::HasInstance() && w->isVisible());
        QCOMPARE(w->edDescription->text(), QStringLiteral("after"));
        // storedEvents() reads through the connection that wrote, which would still see an
        // uncommitted change. Equal lists therefore prove that the write was rolled back, and not
        // merely left uncommitted.
        QCOMPARE(storedEvents(), before);
    }

    // Opened while another program held the file: the failed read is reported, and so is it
    // again on Save, instead of sending the user to "Manage" for categories that do exist.
    void failedCategoryReadIsReported()
    {
        SecondConnection other(Globals::DB->DatabaseFile());
        // Locked before the window is created, because it reads the categories while opening.
        other.holdExclusive();
        // Armed ahead of newEventWindow(), as the first message appears during that call and would
        // otherwise wait there for an answer.
        MessageCatcher messages;
        messages.arm();
        AddWindow *w = newEventWindow();
        QCOMPARE(messages.texts, QStringList{QStringLiteral("Database error: 5\ndatabase is locked")});
        // The failed read leaves the menu without rows, which must not be taken for a database
        // without categories.
        QCOMPARE(w->pmList->ListCount(), 0);
        typeInto(w->edDescription, QStringLiteral("party"));
        messages.arm();
        QTest::mouseClick(w->btnOK, Qt::LeftButton);
        // The catcher keeps the message from the opening too, so the second one, from Save, makes
        // two.
        QCOMPARE(messages.texts.size(), 2);
        QCOMPARE(messages.texts.last(), QStringLiteral("Database error: 5\ndatabase is locked"));
        QVERIFY(w->isVisible());
        other.release();

        // Once the file is free, Save reads the categories and leaves the choice to the user.
        QTest::mouseClick(w->btnOK, Qt::LeftButton);
        QVERIFY(w->isVisible());
        QCOMPARE(w->pmList->ListCount(), 1);
        QCOMPARE(w->pmList->ListIndex(), 0);
        // Read through the other connection: the first Save after the release only filled the menu
        // and stored nothing.
        QCOMPARE(other.column("SELECT count(*) FROM Dates"), QStringList{QStringLiteral("0")});
        // The second Save finds a category selected and stores the event.
        QTest::mouseClick(w->btnOK, Qt::LeftButton);
        QVERIFY(!AddWindow::HasInstance());
        QCOMPARE(other.column("SELECT List FROM Dates"), QStringList{QStringLiteral("Miscellaneous")});
    }

    void mainListRowAfterSave()
    {
        MainWindow *main = MainWindow::Instance();
        main->CheckForAlerts = false;
        main->UpdateList(-1);
        QCOMPARE(main->Listbox1->ListCount(), 0);

        // A new event selects the row that was last before the refresh: none for an empty list.
        AddWindow *w = newEventWindow();
        typeInto(w->edDescription, QStringLiteral("first"));
        QTest::mouseClick(w->btnOK, Qt::LeftButton);
        QCOMPARE(main->Listbox1->ListCount(), 1);
        // The list had no rows before the save, and the last row of an empty list is 0 - 1 = -1,
        // that is, no selection.
        QCOMPARE(main->Listbox1->ListIndex(), -1);
        w = newEventWindow();
        w->lblDate->setText(longDate(kToday.addDays(5)));
        typeInto(w->edDescription, QStringLiteral("second"));
        QTest::mouseClick(w->btnOK, Qt::LeftButton);
        QCOMPARE(main->Listbox1->ListCount(), 2);
        // One row before the save makes row 0 the last one. The selection thus stays on "first",
        // although the new event is now in row 1.
        QCOMPARE(main->Listbox1->ListIndex(), 0);

        // An edit keeps the row that was selected.
        main->Listbox1->setListIndex(1);
        // Column 5 of the list holds the event's ID as text, which Val turns into a number for
        // EditRecNo.
        Globals::EditRecNo = ToInteger(Val(main->Listbox1->Cell(1, 5)));
        w = AddWindow::Instance();
        // Moves the event from five to six days ahead. It still comes after "first", so its row
        // stays 1 and the kept selection can be checked by index.
        w->lblDate->setText(longDate(kToday.addDays(6)));
        w->edDescription->setText(QStringLiteral("edited"));
        w->show();
        QTest::mouseClick(w->btnOK, Qt::LeftButton);
        QVERIFY(!AddWindow::HasInstance());
        QCOMPARE(main->Listbox1->ListIndex(), 1);
        QCOMPARE(main->Listbox1->Cell(1, 0), QStringLiteral("edited"));
        // The main window outlives the save and cleanup() closes just the AddWindow, so the test
        // closes it here.
        main->Close();
    }

    void dateButtonWritesTheChosenDay()
    {
        AddWindow *w = newEventWindow();
        // Far from the fixed June 2026, so that "March 2010" in the picker can only come from this
        // label.
        w->lblDate->setText(longDate(QDate(2010, 3, 15)));
        QString shown;
        TestSupport::answerNextModal([&shown](QWidget *modal) {
            auto *c = qobject_cast<Calendar *>(modal);
            QVERIFY(c);
            shown = c->PopupMonth->Text() + QLatin1Char(' ') + c->PopupYear->Text();
            // Looks for the day by its caption, because its place in the grid depends on the
            // weekday on which the month begins. Hidden cells are passed over.
            for (BevelButton *cell : c->BevelButton1)
                if (cell->Visible() && cell->Caption() == QStringLiteral("22"))
                    QTest::mouseClick(cell, Qt::LeftButton);
        });
        QTest::mouseClick(w->btnDate, Qt::LeftButton);
        QCOMPARE(shown, QStringLiteral("March 2010"));
        // The month and year come from the picker's page, and the clicked cell supplies just the
        // day: the 15th becomes the 22nd.
        QCOMPARE(w->lblDate->text(), longDate(QDate(2010, 3, 22)));

        // A label that does not parse opens the picker on the current month.
        w->lblDate->setText(QStringLiteral("date"));
        TestSupport::answerNextModal([&shown](QWidget *modal) {
            auto *c = qobject_cast<Calendar *>(modal);
            shown = c->PopupMonth->Text() + QLatin1Char(' ') + c->PopupYear->Text();
            QTest::keyClick(c, Qt::Key_Escape);
        });
        QTest::mouseClick(w->btnDate, Qt::LeftButton);
        QCOMPARE(shown, QStringLiteral("June 2026"));
        // Although Escape chose no day, the unreadable label has been replaced by today's date.
        QCOMPARE(w->lblDate->text(), longDate(kToday));
    }
};

// The moc code for a Q_OBJECT class inside a .cpp file needs the full class definition, so its
// include stays below the class.
VEMMIT_TEST(tst_AddWindow)
#include "tst_AddWindow.moc"
