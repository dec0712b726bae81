#include "editing/AddWindow.h"

#include "app/Categories.h"
#include "app/Globals.h"
#include "app/Pictures.h"
#include "editing/Calendar.h"
#include "editing/ListWindow.h"
#include "editing/WindowParts.h"
#include "eventlist/MainWindow.h"
#include "platform/BevelButton.h"
#include "platform/Canvas.h"
#include "platform/Date.h"
#include "platform/Fonts.h"
#include "platform/KeyText.h"
#include "platform/Label.h"
#include "platform/PopupMenu.h"
#include "platform/PushButton.h"
#include "platform/Separator.h"
#include "platform/Text.h"
#include "platform/TextArea.h"
#include "platform/TextField.h"
#include "platform/Transaction.h"

#include <QKeyEvent>

namespace {

TextField *makeField(QWidget *parent, const char *name, QRect geometry)
{
    auto *field = new TextField(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setGeometry(geometry);
    field->setLimitText(0);
    return field;
}

} // namespace

AddWindow::AddWindow()
{
    setUpEditingSheet(*this, "AddWindow", 427, 365);
    CreateControls();
}

void AddWindow::CreateControls()
{
    btnDate = makeButton(this, "btnDate", QStringLiteral("Date"), QRect(20, 20, 80, 20));
    btnDate->setToolTip(QStringLiteral("Click to pick date"));
    btnDate->Action = [this] { btnDate_Action(); };

    lblDate = makeLabel(this, "lblDate", QStringLiteral("date"), QRect(112, 20, 241, 20), false);
    lblDate->setTextFont(QStringLiteral("Arial"));
    lblDate->setTextSize(16);

    Separator1 = new Separator(this);
    Separator1->setObjectName(QStringLiteral("Separator1"));
    Separator1->setGeometry(21, 52, 326, 10);

    Canvas1 = new Canvas(this);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    Canvas1->setGeometry(359, 14, 48, 48);
    Canvas1->setFocusPolicy(Qt::NoFocus);

    Label2 = makeLabel(this, "Label2", QStringLiteral("Description:"), QRect(20, 74, 80, 20), true);
    edDescription = makeField(this, "edDescription", QRect(112, 74, 295, 22));
    edDescription->installEventFilter(this);

    Label3 = makeLabel(this, "Label3", QStringLiteral("Notes:"), QRect(20, 108, 80, 20), true);
    edNotes = new TextArea(this);
    edNotes->setObjectName(QStringLiteral("edNotes"));
    edNotes->setGeometry(112, 107, 295, 100);
    edNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edNotes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edNotes->setTabChangesFocus(true);

    Label6 = makeLabel(this, "Label6", QStringLiteral("Category:"), QRect(20, 221, 80, 20), true);
    pmList = new PopupMenu(this);
    pmList->setObjectName(QStringLiteral("pmList"));
    pmList->setGeometry(112, 220, 227, 20);
    pmList->Chosen = [this] { m_pickedCategory = pmList->Text(); };

    btnLists = new BevelButton(this);
    btnLists->setObjectName(QStringLiteral("btnLists"));
    btnLists->setCaption(QStringLiteral("Manage"));
    btnLists->setToolTip(QStringLiteral("Manage category list"));
    btnLists->setGeometry(351, 220, 56, 22);
    btnLists->setAcceptFocus(false);
    btnLists->setFont(Fonts::font(QStringLiteral("SmallSystem"), 11));
    btnLists->Action = [this] { btnLists_Action(); };

    lblAlert1 = makeLabel(this, "lblAlert1", QStringLiteral("Alert me:"), QRect(20, 253, 80, 20), true);
    edAlert = makeField(this, "edAlert", QRect(112, 253, 31, 22));
    lblAlert2 =
        makeLabel(this, "lblAlert2", QStringLiteral("days before (-1 to 31)."), QRect(155, 254, 175, 20), false);
    lblAlert21 =
        makeLabel(this, "lblAlert21",
                  QStringLiteral("Entering -1 means no alert will be given. \nAlerts do not occur for past dates."),
                  QRect(112, 281, 302, 32), false);
    lblAlert21->setMultiline(true);
    lblAlert21->setTextFont(QStringLiteral("SmallSystem"));
    lblAlert21->setTextSize(11);

    btnOK = makeButton(this, "btnOK", QStringLiteral("Save"), QRect(234, 325, 80, 20));
    btnOK->Action = [this] { btnOK_Action(); };
    btnCancel = makeButton(this, "btnCancel", QStringLiteral("Cancel"), QRect(327, 325, 80, 20));
    btnCancel->Action = [this] { btnCancel_Action(); };

    // Each field is named, for assistive tools, by the label beside it.
    Label2->setBuddy(edDescription);
    Label3->setBuddy(edNotes);
    Label6->setBuddy(pmList);
    lblAlert1->setBuddy(edAlert);

    // Keyboard order: the date button, description, notes, alert lead, category, Save, Cancel.
    setTabOrder(btnDate, edDescription);
    setTabOrder(edDescription, edNotes);
    setTabOrder(edNotes, edAlert);
    setTabOrder(edAlert, pmList);
    setTabOrder(pmList, btnOK);
    setTabOrder(btnOK, btnCancel);
    edDescription->setFocus();
}

void AddWindow::Event_Open()
{
    if (Globals::EditRecNo == -1) {
        lblDate->setText(Date().LongDate());
        Canvas1->setBackdrop(SymbolAdd48());
    } else {
        Canvas1->setBackdrop(Edit48());
    }
    PopulateCategories();
    pmList->setListIndex(0);
}

void AddWindow::PopulateCategories()
{
    pmList->DeleteAllRows();
    m_categoriesRead = false;
    if (!Globals::DB)
        return;
    const CategoryRead read = ReadCategories(*Globals::DB);
    for (const QString &name : read.names)
        pmList->AddRow(name);
    m_categoriesRead = read.opened;
    // Said here, or the empty menu would look like a database without categories.
    if (!read.opened)
        Globals::DisplayDatabaseError(false);
}

void AddWindow::SelectEventCategory(const QString &name)
{
    m_eventCategory = name;
    selectCategoryAfterRefill();
}

int AddWindow::lastRowNamed(const QString &name) const
{
    int row = -1;
    for (int i = 0; i < pmList->ListCount(); ++i) {
        if (SameText(name, pmList->List(i)))
            row = i;
    }
    return row;
}

void AddWindow::selectCategoryAfterRefill()
{
    if (m_pickedCategory) {
        const int picked = lastRowNamed(*m_pickedCategory);
        if (picked >= 0) {
            pmList->setListIndex(picked);
            return;
        }
        // Removed or renamed in the manager, the pick goes with it; a read that failed says
        // nothing about the table, so the pick waits for the next one.
        if (m_categoriesRead)
            m_pickedCategory.reset();
    }
    if (!m_eventCategory) {
        pmList->setListIndex(0);
        return;
    }
    // Of equal names the last; a name the table no longer holds (removed, renamed, or not read)
    // is offered as a row of its own, so that an edit never moves the event to another category
    // that the user did not pick.
    int row = lastRowNamed(*m_eventCategory);
    if (row < 0) {
        pmList->AddRow(*m_eventCategory);
        row = pmList->ListCount() - 1;
    }
    pmList->setListIndex(row);
}

void AddWindow::btnDate_Action()
{
    Date d;
    ParseDate(lblDate->Text(), d);
    d.setTotalSeconds(Calendar::Instance()->GetDate(d));
    lblDate->setText(d.LongDate());
}

bool AddWindow::edDescription_KeyDown(const QString &key)
{
    if (Asc(key) == 13) {
        btnOK->Push();
        return true;
    }
    return false;
}

void AddWindow::btnLists_Action()
{
    ListWindow::Instance()->ShowModal();
    // The manager clears the flag as it opens and sets it on any change, saved or not.
    if (Globals::CatsWereChanged) {
        PopulateCategories();
        selectCategoryAfterRefill();
    }
}

void AddWindow::btnCancel_Action()
{
    Close();
}

bool AddWindow::Event_KeyDown(const QString &key)
{
    return CloseOnEscape(key);
}

void AddWindow::btnOK_Action()
{
    Date eventDate;
    const Date now;

    // Categories that could not be read are no reason to send the user to "Manage": read them
    // again (a failure is reported once more) and leave the choice among them to the user.
    if (Globals::DB && !m_categoriesRead) {
        PopulateCategories();
        if (m_categoriesRead || m_eventCategory)
            selectCategoryAfterRefill();
        return;
    }
    if (pmList->ListCount() == 0 || pmList->Text().isEmpty()) {
        Globals::ErrorMsg(
            QStringLiteral("You need to assign the event to a list, use the 'Manage' button to create a list."));
        return;
    }
    if (edDescription->Text().isEmpty()) {
        Globals::ErrorMsg(QStringLiteral("You need to supply a description."));
        edDescription->setFocus();
        return;
    }
    eventDate.setTotalSeconds(0);
    if (!ParseDate(lblDate->Text(), eventDate)) {
        Globals::ErrorMsg(QStringLiteral("Unable to compile the date."));
        return;
    }
    eventDate.setHour(0);
    eventDate.setMinute(0);
    eventDate.setSecond(0);

    int alert = ToInteger(Val(edAlert->Text()));
    if (alert < -1 || alert > 31)
        alert = 1;
    // No alert is due for a day that has begun already.
    if (eventDate.TotalSeconds() < now.TotalSeconds())
        alert = 0;

    Database *db = Globals::DB.get();
    if (!db)
        return;
    MainWindow *main = MainWindow::Instance();
    Transaction transaction(db);
    // A step the database refuses is reported, which rolls the change back, and stops the save.
    const auto refused = [db] {
        if (!db->Error())
            return false;
        Globals::DisplayDatabaseError(true);
        return true;
    };

    if (Globals::EditRecNo == -1) {
        DatabaseRecord record;
        record.Column(QStringLiteral("TotalSecs"), Str(eventDate.TotalSeconds()));
        record.Column(QStringLiteral("Description"), edDescription->Text());
        record.Column(QStringLiteral("Notes"), edNotes->Text());
        record.Column(QStringLiteral("List"), pmList->Text());
        record.Column(QStringLiteral("Alert"), Str(alert));
        record.BooleanColumn(QStringLiteral("WasAlerted"), false);
        db->InsertRecord(QStringLiteral("Dates"), record);
        if (refused())
            return;
        // A save that did not last must not look done: report it and keep what was typed.
        if (!transaction.Commit()) {
            Globals::DisplayDatabaseError(true);
            return;
        }
        main->UpdateList(main->Listbox1->ListCount() - 1);
        Close();
        return;
    }

    auto rs = db->SQLSelect(QStringLiteral("SELECT * FROM Dates WHERE ID = ?"), {Globals::EditRecNo});
    if (refused())
        return;
    if (rs) {
        // An event that is gone leaves no row to edit: Edit (or Update) reports it.
        rs->Edit();
        if (refused())
            return;
        rs->Field(QStringLiteral("TotalSecs")).setStringValue(Str(eventDate.TotalSeconds()));
        rs->Field(QStringLiteral("Description")).setStringValue(edDescription->Text());
        rs->Field(QStringLiteral("Notes")).setStringValue(edNotes->Text());
        rs->Field(QStringLiteral("List")).setStringValue(pmList->Text());
        rs->Field(QStringLiteral("Alert")).setStringValue(Str(alert));
        rs->Field(QStringLiteral("WasAlerted")).setBooleanValue(false);
        rs->Update();
        if (refused())
            return;
        if (!transaction.Commit()) {
            Globals::DisplayDatabaseError(true);
            return;
        }
        rs->Close();
    }
    main->UpdateList(main->Listbox1->ListIndex());
    Close();
}

bool AddWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The description field's KeyDown sees each key before the field does.
    if (watched == edDescription && event->type() == QEvent::KeyPress) {
        if (edDescription_KeyDown(KeyText(static_cast<QKeyEvent *>(event))))
            return true;
    }
    return Window::eventFilter(watched, event);
}
