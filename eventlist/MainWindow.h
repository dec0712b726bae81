#pragma once

#include "platform/PopupMenu.h"

#include <QMainWindow>
#include <QPointer>

class QTableView;

// The main window with the event list. (The list, its refresh and commands arrive with the
// event list work; this holds what start-up needs of it.)
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // The implicit instance: made on first use, and anew after it has been closed.
    static MainWindow *Instance();
    static bool HasInstance();
    // Drops the instance at shut-down.
    static void Release();

    void Show();
    void Hide();
    void BringToFront();

    void DoTitle();
    void PopulateCategories();
    void UpdateList(int selectIndex);

    bool CheckForAlerts = true;

    PopupMenu *pmFuturePast = nullptr;
    PopupMenu *pmFilter = nullptr;
    QTableView *Listbox1 = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    MainWindow();
    void Event_Open();
};
