#include "app/App.h"

#include "app/FileTypes1.h"
#include "app/Globals.h"
#include "app/MenuBar1.h"
#include "app/PrefsWindow.h"
#include "app/SupMisc.h"
#include "app/SupPrefs.h"
#include "eventlist/MainWindow.h"
#include "platform/Folders.h"
#include "platform/LoginItems.h"
#include "platform/SafeFile.h"
#include "platform/Text.h"
#include "platform/Transaction.h"
#include "platform/Window.h"

#include <QApplication>
#include <QFileInfo>
#include <QTableView>

#include <exception>

namespace {

// False too if the count cannot be read: the reads that follow report why.
bool holdsNoTable(Database &db)
{
    auto rs = db.SQLSelect(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'"));
    return rs && !rs->Eof() && rs->IdxField(1).IntegerValue() == 0;
}

} // namespace

App::App() = default;

App::~App() = default;

App *App::Instance()
{
    return static_cast<App *>(Application::instance());
}

QString App::DataFolderPath()
{
    return Folders::ApplicationData() + QStringLiteral("/Quembravolt");
}

QString App::DatabaseFilePath()
{
    return DataFolderPath() + QStringLiteral("/Quembravolt Vemmit.db");
}

int App::run(int argc, char **argv)
{
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vemmit"));
    // Ties the windows (X11 class, Wayland app id) and the dock's count to the installed
    // vemmit.desktop.
    QApplication::setDesktopFileName(QStringLiteral("vemmit"));
    QApplication::setApplicationVersion(QStringLiteral(VEMMIT_VERSION));
    QApplication::setQuitOnLastWindowClosed(false);

    Globals::Init();
    int code = 0;
    {
        App app;
        FileTypes1::_Initialize();
        MenuBar::setApplicationMenuBar(MenuBar1::Instance());
        // The Open event makes the main window once the first-run settings are written: a
        // window made before would open at its smallest size on the first launch.
        // One copy runs for the data, whatever the environment of each start.
        code = app.Run(DataFolderPath());
        MainWindow::Release();
    }
    FileTypes1::Release();
    MenuBar1::Release();
    Globals::DB.reset();
    return code;
}

void App::Event_Open()
{
    // Only this program makes those files, and only one copy of it runs.
    SupPrefs::RemoveLeftovers();
    LoginItems::RemoveLeftovers(PrefsWindow::LoginItemFile());
    QString settingsNotStored;
    if (SupPrefs::PrefFileName().isEmpty()) {
        // One store for all of them: a launch cut short leaves every first-run value or none,
        // never a file that lacks ShowOnStart and so never shows the window again.
        const QList<std::pair<QString, QString>> firstRun{
            {QStringLiteral("X"), Str(-1)},
            {QStringLiteral("Y"), Str(-1)},
            {QStringLiteral("W"), Str(450)},
            {QStringLiteral("H"), Str(364)},
            {QStringLiteral("ShowOnStart"), BoolText(true)},
            {QStringLiteral("AutoStart"), BoolText(true)},
            {QStringLiteral("Idx"), Str(-1)},
            {QStringLiteral("FuturePast"), Str(0)},
            {QStringLiteral("Filter"), Str(0)},
            {QStringLiteral("Badge"), BoolText(true)},
            {QStringLiteral("BadgeDays"), Str(2)},
            {QStringLiteral("Sound"), QStringLiteral("Blow")},
            {QStringLiteral("ConfirmDeletes"), BoolText(true)},
        };
        QString reason;
        if (!SupPrefs::PutPrefs(firstRun, &reason)) {
            // This run still has them, so the window shows; what cannot be kept is said once.
            SupPrefs::UseForThisRun(firstRun);
            settingsNotStored = QStringLiteral("Unable to save the settings in ") +
                                SupMisc::QStr(SupPrefs::PrefFilePath()) + QStringLiteral(": ") + reason +
                                QLatin1Char('.');
        }
    }

    MainWindow *w = MainWindow::Instance();
    w->Hide();
    w->DoTitle();

    OpenDatabase();
    // A fatal database error has asked to quit: nothing after it may run.
    if (IsQuitting())
        return;

    w->RestoreSavedFilters();
    w->UpdateList(ToInteger(Val(SupPrefs::GetPref(QStringLiteral("Idx")))));
    if (IsTrueText(SupPrefs::GetPref(QStringLiteral("ShowOnStart"))))
        w->Show();
    if (!settingsNotStored.isEmpty())
        Globals::ErrorBox(settingsNotStored);
}

void App::Event_Close()
{
    if (Globals::DB)
        Globals::DB->Close();
}

bool App::Event_HandleAppleEvent(const QString &eventClass, const QString &eventID)
{
    if (eventClass != QLatin1String("aevt") || eventID != QLatin1String("rapp"))
        return false;
    // A modal window that is up (preferences, a message, the add/edit window) keeps the keyboard:
    // it comes to the front, and nothing refreshes or alerts under it; the next refresh does.
    if (Window::BringModalToFront()) {
        if (MainWindow::HasInstance())
            MainWindow::Instance()->CheckForAlerts = true;
        return true;
    }
    // A window made anew after its close box was used starts as at launch: categories and
    // both filters come back from the preferences.
    const bool fresh = !MainWindow::HasInstance();
    MainWindow *w = MainWindow::Instance();
    if (fresh)
        w->RestoreSavedFilters();
    w->Show();
    w->CheckForAlerts = true;
    w->UpdateList(ToInteger(Val(SupPrefs::GetPref(QStringLiteral("Idx")))));
    w->BringToFront();
    w->Listbox1->setFocus();
    return true;
}

void App::Event_NotTheOnlyCopy(const QString &lockFile, const QString &reason)
{
    if (lockFile.isEmpty())
        Globals::ErrorBox(QStringLiteral("Quembravolt Vemmit is already running, but it does not answer. Quit it, "
                                         "then start it again."));
    else
        Globals::ErrorBox(QStringLiteral("Unable to open ") + SupMisc::QStr(lockFile) +
                          QStringLiteral(", which keeps Quembravolt Vemmit to one running copy: ") + reason +
                          QLatin1Char('.'));
}

void App::OpenDatabase()
{
    const QString folder = DataFolderPath();
    const int folderError = Folders::CreateAsFolder(folder);
    if (folderError != 0) {
        Globals::ErrorBox(QStringLiteral("Unable to create folder ") + SupMisc::QStr(folder));
        Quit(1);
        return;
    }

    Globals::DB = std::make_unique<Database>();
    try {
        Globals::DB->setDatabaseFile(DatabaseFilePath());
        if (Globals::DB->DatabaseFile().isEmpty()) {
            CreateDatabaseFile();
        } else if (QFileInfo::exists(Globals::DB->DatabaseFile())) {
            if (!Globals::DB->Connect()) {
                Globals::DisplayDatabaseError(false);
                Quit(1);
                return;
            }
            // A file without a single table (0 bytes, say) holds nothing to lose: it gets the
            // tables a new file gets, in one transaction, so a launch cut short leaves it as it was.
            // A file with some of the tables is the user's as it stands and is left alone.
            if (holdsNoTable(*Globals::DB) && !CreateTables()) {
                Globals::DisplayDatabaseError(true);
                Quit(1);
                return;
            }
        } else {
            CreateDatabaseFile();
        }
    } catch (const std::exception &) {
        Globals::ErrorBox(QStringLiteral("There as an error initialising the database."));
        Quit(1);
    }
}

bool App::CreateTables()
{
    const QString schema[] = {
        QStringLiteral("create table Dates (TotalSecs Double, Description varchar, Notes varchar, List varchar, "
                       "Alert integer, WasAlerted boolean, ID integer NOT NULL PRIMARY KEY)"),
        QStringLiteral("create table List (Name varchar, ID integer NOT NULL PRIMARY KEY)"),
        QStringLiteral("Insert into List (Name, ID) values ('Miscellaneous', 1)"),
    };
    Transaction transaction(Globals::DB.get());
    for (const QString &statement : schema) {
        Globals::DB->SQLExecute(statement);
        if (Globals::DB->Error())
            return false;
    }
    return transaction.Commit();
}

void App::CreateDatabaseFile()
{
    // The file is made and given its schema under a name of its own, and takes its real name only
    // once the schema is committed: a launch cut short never leaves an empty or half-made file
    // that the next launch would open as if it were whole.
    const QString path = Globals::DB->DatabaseFile();
    // What a launch cut short left goes first: files under a name that only this program gives,
    // hidden and marked as its own as the settings' temporary files are, beside the path itself.
    // A file of the user's beside the database, whatever its name, stays.
    SafeFile::RemoveLeftovers(path, SafeFile::Link::Replace);
    const QString building = SafeFile::TemporaryPath(path);
    Globals::DB->setDatabaseFile(building);
    if (!Globals::DB->CreateDatabaseFile()) {
        Globals::DB->setDatabaseFile(path);
        Globals::ErrorBox(QStringLiteral("There was an error when creating the database."));
        Quit(1);
        return;
    }
    if (!CreateTables()) {
        Globals::DisplayDatabaseError(true);
        Globals::DB->Close();
        Globals::DB->setDatabaseFile(path);
        SafeFile::RemoveLeftovers(path, SafeFile::Link::Replace);
        Quit(1);
        return;
    }

    Globals::DB->Close();
    Globals::DB->setDatabaseFile(path);
    if (!SafeFile::Rename(building, path)) {
        SafeFile::RemoveLeftovers(path, SafeFile::Link::Replace);
        Globals::ErrorBox(QStringLiteral("There was an error when creating the database."));
        Quit(1);
        return;
    }
    if (!Globals::DB->Connect()) {
        Globals::DisplayDatabaseError(false);
        Quit(1);
    }
}
