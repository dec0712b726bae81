#include "eventlist/MainWindow.h"

#include "app/AboutWindow.h"
#include "app/Globals.h"
#include "app/MenuBar1.h"
#include "app/Pictures.h"
#include "app/PrefsWindow.h"
#include "app/SupMisc.h"
#include "app/SupPrefs.h"
#include "editing/AddWindow.h"
#include "editing/ListWindow.h"
#include "eventlist/AlertAndBadgePass.h"
#include "eventlist/DistanceText.h"
#include "eventlist/EventRows.h"
#include "platform/Application.h"
#include "platform/Date.h"
#include "platform/Fonts.h"
#include "platform/Graphics.h"
#include "platform/KeyText.h"
#include "platform/Keyboard.h"
#include "platform/MenuItem.h"
#include "platform/ShowURL.h"
#include "platform/Text.h"
#include "platform/Transaction.h"
#include "platform/Window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <vector>

namespace {

constexpr int kDesignWidth = 450;
constexpr int kDesignHeight = 364;

} // namespace

MainWindow *MainWindow::Instance()
{
    return WindowBase::Instance<MainWindow>();
}

bool MainWindow::HasInstance()
{
    return WindowBase::HasInstance<MainWindow>();
}

void MainWindow::Release()
{
    if (HasInstance())
        delete Instance();
}

MainWindow::MainWindow()
{
    // Sheets attach to this window while it is visible.
    Window::setSheetHost(this);
    Layout();
    CreateControls();
    AddMenuHandlers();
    // The controls' own Open events come before the window's.
    btnAddRemove->OpenControl();
    QxSearchField1->OpenControl();
}

void MainWindow::Layout()
{
    MenuBar1 *bar = MenuBar1::Instance();
    bar->attachTo(menuBar());
    // Before a menu shows: the focused control sets the states of the items it handles.
    // The bar outlives this window, so the hook must not reach it once it is gone.
    bar->setEnableMenuItemsHook([self = QPointer<MainWindow>(this)] {
        auto *control = qobject_cast<Canvas *>(QApplication::focusWidget());
        if (self && control && control->window() == self)
            control->UpdateMenuItems();
    });
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    content->installEventFilter(this);
    setCentralWidget(content);
    setWindowTitle(QStringLiteral("Untitled"));
    setMinimumSize(MinWidth, MinHeight + menuBarHeight());
    setMaximumSize(32000, 32000);
    resize(kDesignWidth, kDesignHeight + menuBarHeight());
}

void MainWindow::CreateControls()
{
    QWidget *content = centralWidget();

    Listbox1 = new Listbox(content);
    Listbox1->setObjectName(QStringLiteral("Listbox1"));
    Listbox1->setFont(Fonts::font(QStringLiteral("Arial"), 10));
    Listbox1->setColumnCount(EventColumnCount);
    Listbox1->setColumnWidths(QStringLiteral("50%,0,30%,20%,0,0"));
    Listbox1->setDefaultRowHeight(48);
    Listbox1->setMultipleSelection(true);
    Listbox1->setFrameShape(QFrame::NoFrame);
    // Rows are ordered by the date's number, whatever its count of digits.
    Listbox1->setColumnSortsAsNumber(DateColumn, true);
    Listbox1->CellTextPaint = [this](Graphics &g, int row, int column, int x, int y) {
        return Listbox1_CellTextPaint(g, row, column, x, y);
    };
    Listbox1->CellBackgroundPaint = [this](Graphics &g, int row, int column) {
        return Listbox1_CellBackgroundPaint(g, row, column);
    };
    Listbox1->Change = [this] { Listbox1_Change(); };
    Listbox1->KeyDown = [this](const QString &key) { return Listbox1_KeyDown(key); };
    Listbox1->DoubleClick = [this] { Listbox1_DoubleClick(); };
    Listbox1->MouseDown = [this](int x, int y) { return Listbox1_MouseDown(x, y); };
    // Assistive technology reads a row as it is drawn: the description, then the distance.
    Listbox1->setCellAccessibleText([this](int row, int column) {
        if (column == 0)
            return Listbox1->Cell(row, 0) + QLatin1Char('\n') + Listbox1->Cell(row, 1);
        return Listbox1->Cell(row, column);
    });
    m_placements.push_back({Listbox1, QRect(0, 42, 450, 281), true, true, true, true});

    btnAddRemove = new AddRemoveButtons(content);
    btnAddRemove->setObjectName(QStringLiteral("btnAddRemove"));
    btnAddRemove->setToolTip(QStringLiteral("Add/remove entry"));
    btnAddRemove->setAcceptFocus(false);
    btnAddRemove->setUseFocusRing(true);
    btnAddRemove->Remove = [this] { btnAddRemove_Remove(); };
    btnAddRemove->Add = [this] { btnAddRemove_Add(); };
    m_placements.push_back({btnAddRemove, QRect(8, 333, 45, 20), true, false, false, true});

    QxSearchField1 = new QxSearchField(content);
    QxSearchField1->setObjectName(QStringLiteral("QxSearchField1"));
    QxSearchField1->setAcceptFocus(true);
    QxSearchField1->setUseFocusRing(false);
    QxSearchField1->HasCancelButton = true;
    QxSearchField1->HasMenu = true;
    QxSearchField1->LiveSearch = false;
    QxSearchField1->SearchAborted = [this] { QxSearchField1_SearchAborted(); };
    QxSearchField1->SearchMenuOpened = [this] { return QxSearchField1_SearchMenuOpened(); };
    QxSearchField1->BeginSearch = [this](const QString &text) { return QxSearchField1_BeginSearch(text); };
    m_placements.push_back({QxSearchField1, QRect(268, 6, 172, 26), true, false, true, false});

    pmFilter = new PopupMenu(content);
    pmFilter->setObjectName(QStringLiteral("pmFilter"));
    pmFilter->setFont(Fonts::font(QStringLiteral("System"), 0));
    pmFilter->AddRow(QStringLiteral("All"));
    pmFilter->setListIndex(0);
    pmFilter->Change = [this] { pmFilter_Change(); };
    m_placements.push_back({pmFilter, QRect(8, 10, 248, 20), true, true, false, false});

    pmFuturePast = new PopupMenu(content);
    pmFuturePast->setObjectName(QStringLiteral("pmFuturePast"));
    pmFuturePast->setFont(Fonts::font(QStringLiteral("SmallSystem"), 0));
    pmFuturePast->AddRow(QStringLiteral("Show future && past"));
    pmFuturePast->AddRow(QStringLiteral("Show future only"));
    pmFuturePast->AddRow(QStringLiteral("Show past only"));
    pmFuturePast->setListIndex(0);
    pmFuturePast->Change = [this] { pmFuturePast_Change(); };
    m_placements.push_back({pmFuturePast, QRect(282, 333, 145, 20), false, false, true, true});

    // Keyboard order: search field, list, category menu, (the pair takes no focus), period menu.
    setTabOrder(QxSearchField1, Listbox1);
    setTabOrder(Listbox1, pmFilter);
    setTabOrder(pmFilter, pmFuturePast);
    placeControls();
    m_controlsPlaced = true;
}

void MainWindow::AddMenuHandlers()
{
    const std::pair<const char *, bool (MainWindow::*)()> handlers[] = {
        {"FileQuit", &MainWindow::_FileQuit_Action},   {"miAbout", &MainWindow::_miAbout_Action},
        {"miHelp", &MainWindow::_miHelp_Action},       {"miWebsite", &MainWindow::_miWebsite_Action},
        {"miPrefs", &MainWindow::_miPrefs_Action},     {"miList", &MainWindow::_miList_Action},
        {"miEdit", &MainWindow::_miEdit_Action},       {"miDelete", &MainWindow::_miDelete_Action},
        {"miRefresh", &MainWindow::_miRefresh_Action}, {"miNew", &MainWindow::_miNew_Action},
    };
    for (const auto &[name, handler] : handlers) {
        if (MenuItem *item = menuItem(QString::fromUtf8(name)))
            connect(item, &QAction::triggered, this, [this, h = handler] {
                // The bar outlives its windows: a closed one that is not yet gone takes no commands.
                if (!IsClosed())
                    (this->*h)();
            });
    }
    // The search field handles the Edit items itself while it has the keyboard focus.
    auto fieldHandler = [this](const char *name, auto action) {
        if (MenuItem *item = menuItem(QString::fromUtf8(name)))
            connect(item, &QAction::triggered, this, [this, action] {
                if (!IsClosed() && QxSearchField1 && QxSearchField1->hasFocus())
                    action(QxSearchField1);
            });
    };
    fieldHandler("EditCopy", [](QxSearchField *f) { f->_EditCopy_Action(); });
    fieldHandler("EditCut", [](QxSearchField *f) { f->_EditCut_Action(); });
    fieldHandler("EditClear", [](QxSearchField *f) { f->_EditClear_Action(); });
    fieldHandler("EditPaste", [](QxSearchField *f) { f->_EditPaste_Action(); });
    // Chosen from the menu, Select All does in the list what its key does there (the key itself
    // goes straight to the list, never through the menu).
    if (MenuItem *item = menuItem(QStringLiteral("EditSelectAll")))
        connect(item, &QAction::triggered, this, [this, item] {
            if (!IsClosed() && Listbox1->hasFocus())
                item->SendKeyTo(Listbox1);
        });
}

MenuItem *MainWindow::menuItem(const QString &name) const
{
    return MenuBar1::Instance()->FindItem(name);
}

int MainWindow::menuBarHeight() const
{
    const QMenuBar *bar = menuBar();
    if (bar->isNativeMenuBar() && !bar->isVisible())
        return 0;
    return bar->sizeHint().height();
}

// Controls keep their distance to the edges they are locked to, measured at the design size.
void MainWindow::placeControls()
{
    const QWidget *content = centralWidget();
    const int w = content->width() > 0 ? content->width() : kDesignWidth;
    const int h = content->height() > 0 ? content->height() : kDesignHeight;
    for (const Placement &p : m_placements) {
        const QRect &d = p.design;
        const int rightMargin = kDesignWidth - (d.x() + d.width());
        const int bottomMargin = kDesignHeight - (d.y() + d.height());
        int x = d.x();
        int width = d.width();
        if (p.lockRight && p.lockLeft)
            width = std::max(0, w - rightMargin - d.x());
        else if (p.lockRight)
            x = w - rightMargin - d.width();
        int y = d.y();
        // A control may have set its own height as it opened (the search field does).
        int height = m_controlsPlaced ? p.control->height() : d.height();
        if (p.lockBottom && p.lockTop)
            height = std::max(0, h - bottomMargin - d.y());
        else if (p.lockBottom)
            y = h - bottomMargin - d.height();
        p.control->setGeometry(x, y, width, height);
    }
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        placeControls();
    return QMainWindow::eventFilter(watched, event);
}

int MainWindow::Left() const
{
    return geometry().x();
}

int MainWindow::Top() const
{
    return geometry().y() + menuBarHeight();
}

int MainWindow::Width() const
{
    return geometry().width();
}

int MainWindow::Height() const
{
    return geometry().height() - menuBarHeight();
}

void MainWindow::setLeft(int left)
{
    QRect g = geometry();
    g.moveLeft(left);
    setGeometry(g);
}

void MainWindow::setTop(int top)
{
    QRect g = geometry();
    g.moveTop(top - menuBarHeight());
    setGeometry(g);
}

void MainWindow::setWidth(int width)
{
    QRect g = geometry();
    g.setWidth(width);
    setGeometry(g);
}

void MainWindow::setHeight(int height)
{
    QRect g = geometry();
    g.setHeight(height + menuBarHeight());
    setGeometry(g);
}

void MainWindow::BringToFront()
{
    raise();
    activateWindow();
}

void MainWindow::Event_Open()
{
    HandleMenuStatus();
    if (FirstTimeShow) {
        QxSearchField1->setEnabled(true);
        QxSearchField1->HasMenu = true;
        QxSearchField1->HasCancelButton = true;
        QxSearchField1->LiveSearch = true;
        QxSearchField1->Refresh(true);
        SetWindowPos();
        FirstTimeShow = false;
    }
}

void MainWindow::Event_Activate()
{
    DoTitle();
}

bool MainWindow::Event_KeyDown(const QString &key)
{
    if (Keyboard::AsyncCommandKey() && (key.toUpper() == QLatin1String("W") || key.toUpper() == QLatin1String("M")))
        Hide();
    return false;
}

void MainWindow::Event_Close()
{
    if (Filled)
        SaveSettings();
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Event_Activate();
}

void MainWindow::SetWindowPos()
{
    // The screen's usable area need not start at (0, 0): panels, or a monitor to the left of the
    // main one. Positions are checked against the whole desktop and centred on the main screen.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect available = screen->availableGeometry();
    const QRect desktop = screen->availableVirtualGeometry();
    const double availableWidth = available.width();
    const double availableHeight = available.height();

    QString value = SupPrefs::GetPref(QStringLiteral("X"));
    const int centredLeft = available.x() + ToInteger(availableWidth / 2 - Width() / 2.0);
    setLeft(!value.isEmpty() ? ToInteger(Val(value)) : centredLeft);
    if (Left() < desktop.left() || Left() > desktop.right())
        setLeft(centredLeft);

    value = SupPrefs::GetPref(QStringLiteral("Y"));
    const int centredTop = available.y() + ToInteger(availableHeight / 2 - Height() / 2.0);
    setTop(!value.isEmpty() ? ToInteger(Val(value)) : centredTop);
    if (Top() < desktop.top() || Top() > desktop.bottom())
        setTop(centredTop);

    value = SupPrefs::GetPref(QStringLiteral("W"));
    setWidth(!value.isEmpty() ? ToInteger(Val(value)) : MinWidth);
    if (Width() < 0 || Width() > availableWidth)
        setWidth(MinWidth);

    value = SupPrefs::GetPref(QStringLiteral("H"));
    setHeight(!value.isEmpty() ? ToInteger(Val(value)) : MinHeight);
    if (Height() < 0 || Height() > availableHeight)
        setHeight(MinHeight);
}

void MainWindow::SaveSettings()
{
    // One store: the window's state is saved whole or, on a full disk, not at all.
    QList<std::pair<QString, QString>> settings{
        {QStringLiteral("X"), Str(Left())},
        {QStringLiteral("Y"), Str(Top())},
        {QStringLiteral("W"), Str(Width())},
        {QStringLiteral("H"), Str(Height())},
        {QStringLiteral("Idx"), Str(Listbox1->ListIndex())},
        {QStringLiteral("FuturePast"), Str(pmFuturePast->ListIndex())},
    };
    // A menu that never held the categories says nothing of the user's choice among them.
    if (m_categoriesFilled)
        settings.append({QStringLiteral("Filter"), Str(pmFilter->ListIndex())});
    SupPrefs::PutPrefs(settings);
}

void MainWindow::HandleMenuStatus()
{
    if (MenuItem *item = menuItem(QStringLiteral("miNew")))
        item->setEnabled(Globals::DB != nullptr);
    if (MenuItem *item = menuItem(QStringLiteral("miRefresh")))
        // Also with an empty list: a refresh is how the user retries a read that failed.
        item->setEnabled(Globals::DB != nullptr);
    btnAddRemove->setAddEnabled(true);
    btnAddRemove->setRemoveEnabled(Listbox1->SelCount() > 0);
    if (MenuItem *item = menuItem(QStringLiteral("miDelete")))
        item->setEnabled(btnAddRemove->RemoveEnabled());
    if (MenuItem *item = menuItem(QStringLiteral("miEdit")))
        item->setEnabled(Listbox1->ListIndex() >= 0);
}

void MainWindow::DoTitle()
{
    setWindowTitle(QStringLiteral("Quembravolt Vemmit"));
}

void MainWindow::UpdateList(int index)
{
    if (m_refreshesHeld > 0)
        return;
    // 1. Today's midnight.
    const Date today = StartOfToday();
    const double todaySecs = today.TotalSeconds();

    // 3. The query, for the category filter and the search.
    const EventQuery query = EventListQuery(pmFilter->ListIndex() > 0 ? std::optional(pmFilter->Text()) : std::nullopt,
                                            QxSearchField1->Text());
    const int period = pmFuturePast->ListIndex();

    // Read the matching events. A read that fails is reported, and the list keeps what it
    // showed rather than look as if every event were gone.
    ListboxRows rows;
    bool read = false;
    bool brokeOff = false;
    if (Globals::DB) {
        if (auto rs = Globals::DB->SQLSelect(query.sql, query.params)) {
            // 6. One row per kept event, in date order (7).
            rows = Listbox1->takeRows();
            AddEventRows(*rs, period, todaySecs, rows);
            brokeOff = Globals::DB->Error();
            read = true;
        } else {
            Globals::DisplayDatabaseError(false);
        }
    }
    if (!Globals::DB)
        Listbox1->DeleteAllRows();

    if (read) {
        Filled = true;
        // The distance and the long date are made from the row's date when a row is drawn or
        // read, not for every row.
        Listbox1->setColumnText(DistanceColumn, [this, today](int row) {
            return DistanceText(today, Date::FromTotalSeconds(Listbox1->CellNumber(row, DateColumn)));
        });
        Listbox1->setColumnText(LongDateColumn, [this](int row) {
            return Date::FromTotalSeconds(Listbox1->CellNumber(row, DateColumn)).LongDate();
        });
        Listbox1->setRows(std::move(rows));
        Listbox1->setSortedColumn(DateColumn);

        // 7. The asked-for row position.
        if (Listbox1->ListCount() > 0) {
            Listbox1->setScrollPosition(0);
            if (index != -1) {
                if (index < 0 || index > Listbox1->ListCount() - 1)
                    index = 0;
                for (int i = 0; i < Listbox1->ListCount(); ++i) {
                    if (i == index) {
                        Listbox1->setSelected(i, true);
                        Listbox1->setScrollPosition(i);
                    } else {
                        Listbox1->setSelected(i, false);
                    }
                }
            }
        }
        // A read that broke off part of the way (a damaged file) says so; the rows read stay.
        if (brokeOff)
            Globals::DisplayDatabaseError(false);
    }

    // An armed refresh also alerts and sets the badge.
    if (CheckForAlerts)
        AlertAndBadgePass(today, CheckForAlerts);

    // The menus follow the new selection.
    HandleMenuStatus();
}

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

void MainWindow::RestoreSavedFilters()
{
    // A refresh for each filter would read every event, only for the one that follows to read
    // them all again.
    ++m_refreshesHeld;
    pmFuturePast->setListIndex(ToInteger(Val(SupPrefs::GetPref(QStringLiteral("FuturePast")))));
    PopulateCategories();
    pmFilter->setListIndex(ToInteger(Val(SupPrefs::GetPref(QStringLiteral("Filter")))));
    --m_refreshesHeld;
}

void MainWindow::PopulateCategories()
{
    pmFilter->DeleteAllRows();
    pmFilter->AddRow(QStringLiteral("All"));
    m_categoriesFilled = false;
    if (!Globals::DB)
        return;
    // A list that cannot be read (another program holds the file) is reported as a failed read
    // of the events is; the menu then holds "All" and what was read.
    auto rs = Globals::DB->SQLSelect(QStringLiteral("SELECT * FROM List"));
    if (!rs) {
        Globals::DisplayDatabaseError(false);
        return;
    }
    for (; !rs->Eof(); rs->MoveNext())
        pmFilter->AddRow(rs->Field(QStringLiteral("Name")).StringValue());
    rs->Close();
    if (Globals::DB->Error()) {
        Globals::DisplayDatabaseError(false);
        return;
    }
    m_categoriesFilled = true;
}

bool MainWindow::Listbox1_CellTextPaint(Graphics &g, int row, int column, int x, int y)
{
    Q_UNUSED(y);
    if (column != 0)
        return false;
    g.setBold(true);
    g.setTextSize(14);
    const int left = x + 5;
    g.DrawString(Listbox1->Cell(row, 0), left, 19, g.Width() - left, true);
    g.setBold(false);
    g.setTextSize(12);
    const QStringList lines = Split(Listbox1->Cell(row, 1), QStringLiteral("\n"));
    for (int i = 0; i < lines.size(); ++i)
        g.DrawString(lines[i], left, 35 + 12 * i, g.Width() - left, false);
    return true;
}

bool MainWindow::Listbox1_CellBackgroundPaint(Graphics &g, int row, int column)
{
    Q_UNUSED(column);
    g.setForeColor(row % 2 == 0 ? Globals::GetThemeColor(56) : Globals::GetThemeColor(57));
    g.FillRect(0, 0, g.Width(), g.Height());
    return false;
}

void MainWindow::Listbox1_Change()
{
    HandleMenuStatus();
}

bool MainWindow::Listbox1_KeyDown(const QString &key)
{
    if (Keyboard::AsyncCommandKey() && key.toUpper() == QLatin1String("A")) {
        for (int i = 0; i < Listbox1->ListCount(); ++i)
            Listbox1->setSelected(i, true);
    }
    return false;
}

void MainWindow::Listbox1_DoubleClick()
{
    EditEntry();
}

bool MainWindow::Listbox1_MouseDown(int x, int y)
{
    if (!Listbox1->IsContextualClick())
        return false;
    // The menu acts on the row pointed at: a row outside the selection becomes the selection
    // (its Change sets the menus), one inside it or the space below the rows keeps it.
    const int row = Listbox1->RowFromXY(x, y);
    if (row >= 0 && !Listbox1->Selected(row))
        Listbox1->setListIndex(row);
    if (MenuItem *file = menuItem(QStringLiteral("FileMenu")); file && file->menu()) {
        MenuBar1::Instance()->EnableMenuItems();
        file->menu()->exec(QCursor::pos());
    }
    // The click has done its work; the command chosen may have changed the rows under it, so
    // the list does not handle it again.
    return true;
}

void MainWindow::btnAddRemove_Remove()
{
    DeleteEntries();
}

void MainWindow::btnAddRemove_Add()
{
    NewEntry();
}

void MainWindow::QxSearchField1_SearchAborted()
{
    QxSearchField1->setText(QString());
    UpdateList(Listbox1->ListIndex());
}

bool MainWindow::QxSearchField1_SearchMenuOpened()
{
    return false;
}

bool MainWindow::QxSearchField1_BeginSearch(const QString &text)
{
    Q_UNUSED(text);
    UpdateList(Listbox1->ListIndex());
    return false;
}

void MainWindow::pmFilter_Change()
{
    QxSearchField1->setText(QString());
    UpdateList(Listbox1->ListIndex());
}

void MainWindow::pmFuturePast_Change()
{
    UpdateList(0);
}

bool MainWindow::_FileQuit_Action()
{
    if (Application *app = Application::instance())
        app->Quit(0);
    return true;
}

bool MainWindow::_miAbout_Action()
{
    AboutWindow::Instance()->ShowModal();
    return true;
}

bool MainWindow::_miHelp_Action()
{
    Globals::DoHelp();
    return true;
}

QString MainWindow::WebsiteAddress()
{
    return QStringLiteral("www.quembravolt.example");
}

bool MainWindow::_miWebsite_Action()
{
    ShowURL(WebsiteAddress());
    return true;
}

bool MainWindow::_miPrefs_Action()
{
    PrefsWindow::Instance()->ShowModal();
    return true;
}

bool MainWindow::_miList_Action()
{
    ListWindow::Instance()->ShowModal();
    return true;
}

bool MainWindow::_miEdit_Action()
{
    EditEntry();
    return true;
}

bool MainWindow::_miDelete_Action()
{
    DeleteEntries();
    return true;
}

bool MainWindow::_miRefresh_Action()
{
    CheckForAlerts = true;
    UpdateList(Listbox1->ListIndex());
    return true;
}

bool MainWindow::_miNew_Action()
{
    NewEntry();
    return true;
}
