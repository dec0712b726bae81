#pragma once

#include "platform/Application.h"

// The application object: one for the whole run.
class App : public Application {
    Q_OBJECT
public:
    App();
    ~App() override;
    static App *Instance();

    // The entry point's work: builds the framework, the application object and the main window,
    // then runs the event loop; returns the exit code.
    static int run(int argc, char **argv);

    void OpenDatabase();
    void CreateDatabaseFile();
    // The two tables and the one category, in one transaction; false with the database's error
    // set (and nothing written) if a step fails.
    bool CreateTables();

    // The database folder and file.
    static QString DataFolderPath();
    static QString DatabaseFilePath();

    void Event_Open() override;
    void Event_Close() override;
    bool Event_HandleAppleEvent(const QString &eventClass, const QString &eventID) override;
    void Event_NotTheOnlyCopy(const QString &lockFile, const QString &reason) override;
};
