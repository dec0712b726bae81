// The event list refresh and the start-up to the first shown list, over databases of
// 1,000, 10,000 and 100,000 events.
#include "app/Globals.h"
#include "eventlist/MainWindow.h"
#include "platform/Date.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <random>

namespace {

QTemporaryDir *g_dir = nullptr;

// One database file per size, made once and reopened for each benchmark.
QString databaseWith(int events)
{
    static std::map<int, QString> made;
    if (auto it = made.find(events); it != made.end())
        return it->second;
    const QString path = g_dir->path() + QStringLiteral("/events%1.db").arg(events);
    Database db;
    db.setDatabaseFile(path);
    db.CreateDatabaseFile();
    db.SQLExecute(QStringLiteral("create table Dates (TotalSecs Double, Description varchar, Notes varchar, "
                                 "List varchar, Alert integer, WasAlerted boolean, ID integer NOT NULL PRIMARY KEY)"));
    db.SQLExecute(QStringLiteral("create table List (Name varchar, ID integer NOT NULL PRIMARY KEY)"));
    const QStringList categories{"Miscellaneous", "Birthdays", "Work", "Travel", "Bills"};
    for (const QString &c : categories)
        db.SQLExecute(QStringLiteral("insert into List (Name) values (?)"), {c});
    const QStringList words{"meeting", "birthday", "dentist", "holiday",  "renewal",     "payment",
                            "launch",  "visit",    "concert", "deadline", "anniversary", "exam"};
    std::mt19937 random(42);
    const double today = Date::FromFields(2026, 12, 17).TotalSeconds();
    for (int i = 0; i < events; ++i) {
        const double secs = today + 86400.0 * static_cast<int>(random() % 20000) - 86400.0 * 10000;
        const QString description = words[static_cast<int>(random() % words.size())] + QLatin1Char(' ') +
                                    words[static_cast<int>(random() % words.size())] + QLatin1Char(' ') +
                                    QString::number(i);
        db.SQLExecute(QStringLiteral("insert into Dates (TotalSecs, Description, Notes, List, Alert, WasAlerted) "
                                     "values (?, ?, ?, ?, -1, 0)"),
                      {secs, description, QStringLiteral("Notes for ") + description,
                       categories[static_cast<int>(random() % categories.size())]});
    }
    db.Commit();
    db.Close();
    made[events] = path;
    return path;
}

void openDatabase(int events)
{
    const QString path = databaseWith(events);
    Globals::DB = std::make_unique<Database>();
    Globals::DB->setDatabaseFile(path);
    Globals::DB->Connect();
}

MainWindow *shownWindow()
{
    MainWindow *w = MainWindow::Instance();
    w->resize(450, 600);
    w->Show();
    QApplication::processEvents();
    return w;
}

void closeWindow(MainWindow *w)
{
    w->Close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

void refresh(benchmark::State &state, const QString &search)
{
    openDatabase(static_cast<int>(state.range(0)));
    MainWindow *w = shownWindow();
    w->QxSearchField1->setText(search);
    // The window's first refresh also runs the alert and badge pass; start-up measures that one.
    w->UpdateList(-1);
    QApplication::processEvents();
    int shown = 0;
    for (auto _ : state) {
        w->UpdateList(w->Listbox1->ListIndex());
        // Include the list's own layout and painting of the visible rows.
        QApplication::processEvents();
        shown = w->Listbox1->ListCount();
    }
    state.counters["rows"] = shown;
    closeWindow(w);
    Globals::DB.reset();
}

void BM_UpdateList(benchmark::State &state)
{
    refresh(state, QString());
}

// A search keystroke's refresh: the search text matches about a sixth of the events.
void BM_UpdateListSearch(benchmark::State &state)
{
    refresh(state, QStringLiteral("birth"));
}

// Command+A in the list: every row selected one by one, then the menu states of the selection.
void BM_SelectAllRows(benchmark::State &state)
{
    openDatabase(static_cast<int>(state.range(0)));
    MainWindow *w = shownWindow();
    w->UpdateList(-1);
    for (auto _ : state) {
        for (int i = 0; i < w->Listbox1->ListCount(); ++i)
            w->Listbox1->setSelected(i, true);
        w->HandleMenuStatus();
        QApplication::processEvents();
        state.PauseTiming();
        w->Listbox1->setListIndex(-1);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    closeWindow(w);
    Globals::DB.reset();
}

// Delete with every row selected (no confirmation asked): one statement per event, one commit.
void BM_DeleteAllSelected(benchmark::State &state)
{
    const QString original = databaseWith(static_cast<int>(state.range(0)));
    const QString copy = g_dir->path() + QStringLiteral("/delete.db");
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(copy);
        QFile::copy(original, copy);
        Globals::DB = std::make_unique<Database>();
        Globals::DB->setDatabaseFile(copy);
        Globals::DB->Connect();
        MainWindow *w = shownWindow();
        w->UpdateList(-1);
        w->Listbox1->selectAll();
        state.ResumeTiming();
        w->DeleteEntries();
        QApplication::processEvents();
        state.PauseTiming();
        closeWindow(w);
        Globals::DB.reset();
        state.ResumeTiming();
    }
}

// From making the main window to the list shown with its rows painted.
void BM_StartUpToFirstList(benchmark::State &state)
{
    for (auto _ : state) {
        openDatabase(static_cast<int>(state.range(0)));
        MainWindow *w = MainWindow::Instance();
        w->Hide();
        w->DoTitle();
        w->pmFuturePast->setListIndex(0);
        w->PopulateCategories();
        w->pmFilter->setListIndex(0);
        w->UpdateList(0);
        w->Show();
        QApplication::processEvents();
        w->Listbox1->viewport()->repaint();
        state.PauseTiming();
        closeWindow(w);
        Globals::DB.reset();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_UpdateList)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateListSearch)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectAllRows)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteAllSelected)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StartUpToFirstList)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QTemporaryDir home;
    g_dir = &home;
    // Keep the run away from the user's files and screen.
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
