#pragma once

#include "controls/AddRemoveButtons.h"
#include "controls/QxSearchField.h"
#include "eventlist/EventRows.h"
#include "platform/EdgeLocks.h"
#include "platform/Listbox.h"
#include "platform/PopupMenu.h"
#include "platform/WindowBase.h"

#include <QMainWindow>

class Date;
class Graphics;
class MenuItem;
class QMenu;

// The main window: the event list with its category, period and search filters.
class MainWindow : public WindowBase<QMainWindow> {
    Q_OBJECT
public:
    // The implicit instance: made (and opened) on first use, and anew after it has been closed.
    static MainWindow *Instance();
    static bool HasInstance();
    // Drops the instance at shut-down.
    static void Release();

    void BringToFront();

    // Set as each window is made; the Open handler's one-time set-up runs while it holds.
    bool FirstTimeShow = true;
    // Arms the next UpdateList to run the alert and badge pass, which clears it.
    bool CheckForAlerts = true;
    // Set once a refresh has filled the list from the database. A window never filled (a launch
    // that failed) saves nothing as it closes: its empty list and filters would overwrite the
    // user's saved ones.
    bool Filled = false;

    // The saved period and category, with the categories read anew, set without the refresh
    // that each filter's change starts: the caller refreshes once afterwards.
    void RestoreSavedFilters();

    Listbox *Listbox1 = nullptr;
    AddRemoveButtons *btnAddRemove = nullptr;
    QxSearchField *QxSearchField1 = nullptr;
    PopupMenu *pmFilter = nullptr;
    PopupMenu *pmFuturePast = nullptr;

    // Window frame in the framework's terms: the content below the menu bar, which on this
    // platform sits inside the window.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void setLeft(int left);
    void setTop(int top);
    void setWidth(int width);
    void setHeight(int height);
    static constexpr int MinWidth = 260;
    static constexpr int MinHeight = 160;

    // A menu element of the window's menu bar by name; null if there is none.
    MenuItem *menuItem(const QString &name) const;

    void SetWindowPos();
    void SaveSettings();
    void HandleMenuStatus();
    void DoTitle();
    void UpdateList(int index);
    void NewEntry();
    void EditEntry();
    void DeleteEntries();
    void PopulateCategories();

    // Control handlers.
    bool Listbox1_CellTextPaint(Graphics &g, int row, int column, int x, int y);
    bool Listbox1_CellBackgroundPaint(Graphics &g, int row, int column);
    void Listbox1_Change();
    bool Listbox1_KeyDown(const QString &key);
    void Listbox1_DoubleClick();
    bool Listbox1_MouseDown(int x, int y);
    void btnAddRemove_Remove();
    void btnAddRemove_Add();
    void QxSearchField1_SearchAborted();
    bool QxSearchField1_SearchMenuOpened();
    bool QxSearchField1_BeginSearch(const QString &text);
    void pmFilter_Change();
    void pmFuturePast_Change();

    // Menu handlers.
    bool _FileQuit_Action();
    bool _miAbout_Action();
    bool _miHelp_Action();
    bool _miWebsite_Action();
    bool _miPrefs_Action();
    bool _miList_Action();
    bool _miEdit_Action();
    bool _miDelete_Action();
    bool _miRefresh_Action();
    bool _miNew_Action();

    // The maker's web site, opened by the Website command.
    static QString WebsiteAddress();

protected:
    void Event_Open() override;
    void Event_Close() override;
    bool Event_KeyDown(const QString &key) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    friend class WindowBase<QMainWindow>;
    MainWindow();
    void Layout();
    void CreateControls();
    void AddMenuHandlers();
    void Event_Activate();

    // Keeps each control at its distances to the edges it is locked to.
    EdgeLocks m_edgeLocks;
    // Set by a fill of the category menu that read every category: only then does the menu's
    // row stand for the user's choice, to be saved.
    bool m_categoriesFilled = false;
    int m_refreshesHeld = 0;
    // What the rows in the list were read for: the query and the period.
    EventQuery m_shownQuery;
    int m_shownPeriod = -1;
    int menuBarHeight() const;
    // Moves the window down just so far that the top of its frame (the title bar, or the menu bar
    // where nothing frames it) is on the desktop's available area, if it is above it.
    void keepTitleBarInReach();
    // Set by the placement until the window is first drawn: only then is the frame that a window
    // manager put around it known.
    bool m_titleBarToCheck = false;
};
