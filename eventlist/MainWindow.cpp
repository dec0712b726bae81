// The main window: making it, its controls and its menu handlers, and the handlers of its events.
#include "eventlist/MainWindow.h"

#include "app/AboutWindow.h"
#include "app/Globals.h"
#include "app/MenuBar1.h"
#include "app/PrefsWindow.h"
#include "editing/ListWindow.h"
#include "eventlist/EventRows.h"
#include "platform/Application.h"
#include "platform/Fonts.h"
#include "platform/Graphics.h"
#include "platform/Keyboard.h"
#include "platform/MenuItem.h"
#include "platform/ShowURL.h"
#include "platform/Text.h"
#include "platform/Window.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace {

// The size of the content below the menu bar that the control rectangles in CreateControls are
// written for. The edge locks measure their distances from it, so changing it without those
// rectangles shifts the layout.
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

// The check comes first because Instance() would otherwise make and open a window just to delete
// it.
void MainWindow::Release()
{
    if (HasInstance())
        delete Instance();
}

MainWindow::MainWindow() : m_edgeLocks(QSize(kDesignWidth, kDesignHeight))
{
    // Sheets attach to this window while it is visible.
    Window::setSheetHost(this);
    // Layout must run first: it makes the content widget that CreateControls takes as the parent
    // of every control.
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
        // The cast gives null when nothing has the focus or the focused widget is no Canvas; the
        // window check then leaves out controls of other windows, such as an open dialog.
        auto *control = qobject_cast<Canvas *>(QApplication::focusWidget());
        if (self && control && control->window() == self)
            control->UpdateMenuItems();
    });
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    // The controls sit in no Qt layout, so this filter is what moves them: eventFilter places them
    // again each time the content is resized.
    content->installEventFilter(this);
    setCentralWidget(content);
    setWindowTitle(QStringLiteral("Untitled"));
    setMinimumSize(MinWidth, MinHeight + menuBarHeight());
    setMaximumSize(32000, 32000);
    // The design height covers the content alone, so the menu bar's height is added; without it
    // the content would open shorter than the control rectangles expect.
    resize(kDesignWidth, kDesignHeight + menuBarHeight());
}

void MainWindow::CreateControls()
{
    QWidget *content = centralWidget();

    Listbox1 = new Listbox(content);
    Listbox1->setObjectName(QStringLiteral("Listbox1"));
    Listbox1->setFont(Fonts::font(QStringLiteral("Arial"), 10));
    Listbox1->setColumnCount(EventColumnCount);
    // Six widths in the order of EventColumn. The distance, the date's seconds and the ID get zero
    // width: they are kept for drawing, sorting and finding the event, not shown as columns.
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
    // The rectangle leaves 42 above the list and 41 below it (364 - 42 - 281). Locked to all four
    // edges, the list takes up the whole change in size: content of 600 by 500 gives it 600 by
    // 417.
    m_edgeLocks.lock(Listbox1, QRect(0, 42, 450, 281),
                     EdgeLocks::Left | EdgeLocks::Top | EdgeLocks::Right | EdgeLocks::Bottom);

    btnAddRemove = new AddRemoveButtons(content);
    btnAddRemove->setObjectName(QStringLiteral("btnAddRemove"));
    btnAddRemove->setToolTip(QStringLiteral("Add/remove entry"));
    btnAddRemove->setAcceptFocus(false);
    btnAddRemove->setUseFocusRing(true);
    btnAddRemove->Remove = [this] { btnAddRemove_Remove(); };
    btnAddRemove->Add = [this] { btnAddRemove_Add(); };
    m_edgeLocks.lock(btnAddRemove, QRect(8, 333, 45, 20), EdgeLocks::Left | EdgeLocks::Bottom);

    QxSearchField1 = new QxSearchField(content);
    QxSearchField1->setObjectName(QStringLiteral("QxSearchField1"));
    QxSearchField1->setAcceptFocus(true);
    QxSearchField1->setUseFocusRing(false);
    QxSearchField1->HasCancelButton = true;
    QxSearchField1->HasMenu = true;
    // Live search stays off until Event_Open turns it on during the one-time set-up.
    QxSearchField1->LiveSearch = false;
    QxSearchField1->SearchAborted = [this] { QxSearchField1_SearchAborted(); };
    QxSearchField1->SearchMenuOpened = [this] { return QxSearchField1_SearchMenuOpened(); };
    QxSearchField1->BeginSearch = [this](const QString &text) { return QxSearchField1_BeginSearch(text); };
    // Locked left and right, the field stretches with the window: it keeps 268 on its left and 10
    // on its right, so a content width of 600 makes it 322 wide.
    m_edgeLocks.lock(QxSearchField1, QRect(268, 6, 172, 26), EdgeLocks::Left | EdgeLocks::Right);

    pmFilter = new PopupMenu(content);
    pmFilter->setObjectName(QStringLiteral("pmFilter"));
    pmFilter->setFont(Fonts::font(QStringLiteral("System"), 0));
    pmFilter->AddRow(QStringLiteral("All"));
    // The row is chosen before Change is assigned, so this first choice cannot start a refresh
    // while the window is still being made. The period menu below keeps the same order.
    pmFilter->setListIndex(0);
    pmFilter->Change = [this] { pmFilter_Change(); };
    m_edgeLocks.lock(pmFilter, QRect(8, 10, 248, 20), EdgeLocks::Left | EdgeLocks::Top);

    pmFuturePast = new PopupMenu(content);
    pmFuturePast->setObjectName(QStringLiteral("pmFuturePast"));
    pmFuturePast->setFont(Fonts::font(QStringLiteral("SmallSystem"), 0));
    // The rows stand in the order of the period numbers AddEventRows takes: 0 for every event, 1
    // from today on, 2 before today. Moving a row here means changing those numbers too.
    pmFuturePast->AddRow(QStringLiteral("Show future && past"));
    pmFuturePast->AddRow(QStringLiteral("Show future only"));
    pmFuturePast->AddRow(QStringLiteral("Show past only"));
    pmFuturePast->setListIndex(0);
    pmFuturePast->Change = [this] { pmFuturePast_Change(); };
    m_edgeLocks.lock(pmFuturePast, QRect(282, 333, 145, 20), EdgeLocks::Right | EdgeLocks::Bottom);

    // Keyboard order: search field, list, category menu, (the pair takes no focus), period menu.
    setTabOrder(QxSearchField1, Listbox1);
    setTabOrder(Listbox1, pmFilter);
    setTabOrder(pmFilter, pmFuturePast);
    // Places the controls once now, as a resize that came before they were locked could not have
    // moved them.
    m_edgeLocks.place(content->size());
}

void MainWindow::AddMenuHandlers()
{
    // Pairs each menu item's name with its handler. A name the bar does not have is skipped
    // without a message, so a misspelt one shows only as a command that does nothing.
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
        // Passing this window as the context makes Qt drop the connection when the window is
        // destroyed, although the menu item lives on.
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

// The room the bar takes inside the window, added to the content's height in Layout. A native bar
// that is not visible in the window takes none, so it counts as 0.
int MainWindow::menuBarHeight() const
{
    const QMenuBar *bar = menuBar();
    if (bar->isNativeMenuBar() && !bar->isVisible())
        return 0;
    return bar->sizeHint().height();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        m_edgeLocks.place(centralWidget()->size());
    // The resize is only observed: the event still goes on to the base class and the content
    // widget.
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::BringToFront()
{
    raise();
    activateWindow();
}

void MainWindow::Event_Open()
{
    HandleMenuStatus();
    // Runs once for each window object, since the flag is cleared at the end; opening the same
    // window again keeps the position and size it has by then.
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
    // The key is put in upper case, so "w" and "W" both match. The window is hidden, not closed,
    // so its rows and filters are still there when it is shown again.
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
    // Qt sends this change when the window loses activation as well as when it gains it; the
    // second test keeps only the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Event_Activate();
}

// Brings the buttons and menu items in line with the database and the selection. It runs on
// opening and on every selection change; code that alters either in another way has to call it
// itself.
void MainWindow::HandleMenuStatus()
{
    if (MenuItem *item = menuItem(QStringLiteral("miNew")))
        item->setEnabled(Globals::DB != nullptr);
    if (MenuItem *item = menuItem(QStringLiteral("miRefresh")))
        // Also with an empty list: a refresh is how the user retries a read that failed.
        item->setEnabled(Globals::DB != nullptr);
    btnAddRemove->setAddEnabled(true);
    btnAddRemove->setRemoveEnabled(Listbox1->SelCount() > 0);
    // Copies the remove button's state, so it must come after that state is set; the button and
    // the menu item then agree.
    if (MenuItem *item = menuItem(QStringLiteral("miDelete")))
        item->setEnabled(btnAddRemove->RemoveEnabled());
    // Editing works on the single row ListIndex names, so this asks for a current row where
    // deletion asks for a selection count.
    if (MenuItem *item = menuItem(QStringLiteral("miEdit")))
        item->setEnabled(Listbox1->ListIndex() >= 0);
}

void MainWindow::DoTitle()
{
    setWindowTitle(QStringLiteral("Quembravolt Vemmit"));
}

// Draws both the description and the distance inside the first column, because the distance column
// has no width of its own. For the other columns it draws nothing and returns false.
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
    // Lines are 12 apart, at 35 and 47, so two fit the default row height of 48; a third, at 59,
    // would fall outside the row.
    for (int i = 0; i < lines.size(); ++i)
        g.DrawString(lines[i], left, 35 + 12 * i, g.Width() - left, false);
    return true;
}

bool MainWindow::Listbox1_CellBackgroundPaint(Graphics &g, int row, int column)
{
    Q_UNUSED(column);
    // Even rows take one theme color and odd rows the other, by position in the list, so the
    // stripes stay regular when rows are sorted or removed.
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
    // Selects the rows one by one, and does nothing in an empty list. The Select All menu item
    // reaches the same result by sending its key to the list.
    if (Keyboard::AsyncCommandKey() && key.toUpper() == QLatin1String("A")) {
        for (int i = 0; i < Listbox1->ListCount(); ++i)
            Listbox1->setSelected(i, true);
    }
    return false;
}

void MainWindow::Listbox1_DoubleClick()
{
    // Needs no check for a row here: EditEntry returns at once when the list has no current one.
    EditEntry();
}

bool MainWindow::Listbox1_MouseDown(int x, int y)
{
    // An ordinary click is left to the list, which selects and drags as usual.
    if (!Listbox1->IsContextualClick())
        return false;
    // The menu acts on the row pointed at: a row outside the selection becomes the selection
    // (its Change sets the menus), one inside it or the space below the rows keeps it.
    const int row = Listbox1->RowFromXY(x, y);
    if (row >= 0 && !Listbox1->Selected(row))
        Listbox1->setListIndex(row);
    if (MenuItem *file = menuItem(QStringLiteral("FileMenu")); file && file->menu()) {
        // The states are set after the selection above has settled and before the menu shows, so
        // the items match the row pointed at.
        MenuBar1::Instance()->EnableMenuItems();
        // Blocks until the menu closes, so a chosen command, with any dialog it opens, has
        // finished when this returns.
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
    // The text is cleared before the refresh; for an empty search EventListQuery adds no text
    // condition, so the category alone limits the events.
    QxSearchField1->setText(QString());
    UpdateList(Listbox1->ListIndex());
}

bool MainWindow::QxSearchField1_SearchMenuOpened()
{
    return false;
}

bool MainWindow::QxSearchField1_BeginSearch(const QString &text)
{
    // The text is not handed on: UpdateList takes only the row index to work with.
    Q_UNUSED(text);
    UpdateList(Listbox1->ListIndex());
    return false;
}

void MainWindow::pmFilter_Change()
{
    // A new category starts without the old search, so its events are not narrowed by words typed
    // for another one.
    QxSearchField1->setText(QString());
    UpdateList(Listbox1->ListIndex());
}

void MainWindow::pmFuturePast_Change()
{
    // Passes row 0 where the other filters pass the current row, as a change of period can leave
    // out the rows around it.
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
    // Armed before the call because that same refresh runs the alert pass and clears the flag. The
    // filter and search handlers do not arm it, so they start no alert pass of their own.
    CheckForAlerts = true;
    UpdateList(Listbox1->ListIndex());
    return true;
}

bool MainWindow::_miNew_Action()
{
    NewEntry();
    return true;
}
