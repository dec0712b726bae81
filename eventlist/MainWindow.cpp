#include "eventlist/MainWindow.h"

#include "app/Globals.h"

#include <QCloseEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
QPointer<MainWindow> g_instance;
}

MainWindow *MainWindow::Instance()
{
    if (!g_instance) {
        g_instance = new MainWindow;
        g_instance->Event_Open();
    }
    return g_instance;
}

bool MainWindow::HasInstance()
{
    return !g_instance.isNull();
}

void MainWindow::Release()
{
    delete g_instance.data();
}

MainWindow::MainWindow()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Untitled"));
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    pmFuturePast = new PopupMenu(central);
    pmFuturePast->setObjectName(QStringLiteral("pmFuturePast"));
    pmFuturePast->AddRow(QStringLiteral("Future & Past"));
    pmFuturePast->AddRow(QStringLiteral("Future"));
    pmFuturePast->AddRow(QStringLiteral("Past"));
    pmFuturePast->setListIndex(0);
    pmFilter = new PopupMenu(central);
    pmFilter->setObjectName(QStringLiteral("pmFilter"));
    pmFilter->AddRow(QStringLiteral("All"));
    Listbox1 = new QTableView(central);
    Listbox1->setObjectName(QStringLiteral("Listbox1"));
    Listbox1->setModel(new QStandardItemModel(0, 6, Listbox1));
    layout->addWidget(pmFuturePast);
    layout->addWidget(pmFilter);
    layout->addWidget(Listbox1);
    setCentralWidget(central);
    resize(450, 364);
}

void MainWindow::Event_Open() {}

void MainWindow::Show()
{
    show();
    raise();
}

void MainWindow::Hide()
{
    hide();
}

void MainWindow::BringToFront()
{
    raise();
    activateWindow();
}

void MainWindow::DoTitle()
{
    setWindowTitle(QStringLiteral("Quembravolt Vemmit"));
}

void MainWindow::PopulateCategories()
{
    pmFilter->DeleteAllRows();
    pmFilter->AddRow(QStringLiteral("All"));
    if (!Globals::DB)
        return;
    if (auto rs = Globals::DB->SQLSelect(QStringLiteral("SELECT * FROM List"))) {
        for (; !rs->Eof(); rs->MoveNext())
            pmFilter->AddRow(rs->Field(QStringLiteral("Name")).StringValue());
    }
}

void MainWindow::UpdateList(int selectIndex)
{
    Q_UNUSED(selectIndex);
    CheckForAlerts = false;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
}
