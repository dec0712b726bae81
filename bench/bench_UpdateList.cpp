// The event list refresh and the start-up to the first shown list, over databases of
// 1,000, 10,000 and 100,000 events, against a plain read of the same rows through the sqlite3
// C API run in the same process. The end of the run prints the ratios and how the cost grows.
#include "EventDatabase.h"
#include "Exponent.h"
#include "RecordingReporter.h"
#include "app/Globals.h"
#include "eventlist/MainWindow.h"
#include "platform/Date.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sqlite3.h>

namespace {

QTemporaryDir *g_dir = nullptr;

// One database file per size, made once and reopened for each benchmark.
QString databaseWith(int events)
{
    static std::map<int, QString> made;
    if (auto it = made.find(events); it != made.end())
        return it->second;
    const QString path = g_dir->path() + QStringLiteral("/events%1.db").arg(events);
    makeEventDatabase(path, events);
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

// The yardstick: every row of the events table stepped through and every column read, with
// nothing kept.
void BM_PlainSqliteRead(benchmark::State &state)
{
    const QByteArray path = databaseWith(static_cast<int>(state.range(0))).toUtf8();
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    double sum = 0;
    for (auto _ : state) {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM Dates", -1, &stmt, nullptr);
        const int columns = sqlite3_column_count(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_INTEGER:
                    sum += static_cast<double>(sqlite3_column_int64(stmt, c));
                    break;
                case SQLITE_FLOAT:
                    sum += sqlite3_column_double(stmt, c);
                    break;
                default:
                    sum += sqlite3_column_bytes(stmt, c) + (sqlite3_column_text(stmt, c) ? 1 : 0);
                    break;
                }
            }
        }
        sqlite3_finalize(stmt);
    }
    benchmark::DoNotOptimize(sum);
    sqlite3_close(db);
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

void printSummary(const std::map<std::string, double> &ms)
{
    const auto at = [&](const char *name, int events) {
        const auto it = ms.find(std::string(name) + "/" + std::to_string(events));
        return it == ms.end() ? -1.0 : it->second;
    };
    const int sizes[] = {1000, 10000, 100000};
    // Only a run that measured the refresh and its yardstick has ratios to show.
    if (std::none_of(std::begin(sizes), std::end(sizes),
                     [&](int n) { return at("BM_PlainSqliteRead", n) > 0 && at("BM_UpdateList", n) > 0; }))
        return;
    std::printf("\n%-10s %12s %12s %8s %12s %12s\n", "events", "sqlite3 read", "refresh", "ratio", "search",
                "start-up");
    for (int n : sizes) {
        const double read = at("BM_PlainSqliteRead", n), refresh = at("BM_UpdateList", n);
        std::printf("%-10d %9.1f ms %9.1f ms %7.2fx %9.1f ms %9.1f ms\n", n, read, refresh,
                    read > 0 ? refresh / read : 0.0, at("BM_UpdateListSearch", n), at("BM_StartUpToFirstList", n));
    }
    std::printf("goals: refresh at 100,000 <= 2x the read; search at 10,000 <= 8 ms, at 100,000 <= 50 ms\n");
    std::printf("cost exponent, 1,000 to 100,000 events (1 = linear):");
    for (const char *name : {"BM_PlainSqliteRead", "BM_UpdateList", "BM_UpdateListSearch", "BM_StartUpToFirstList"}) {
        std::vector<std::pair<double, double>> points;
        for (int n : sizes) {
            if (at(name, n) > 0)
                points.emplace_back(n, at(name, n));
        }
        if (points.size() >= 2)
            std::printf(" %s %.2f", name + 3, exponent(points));
    }
    std::printf("\n");
}

} // namespace

BENCHMARK(BM_PlainSqliteRead)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateList)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateListSearch)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectAllRows)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteAllSelected)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StartUpToFirstList)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QTemporaryDir home;
    g_dir = &home;
    return RunBenchmarks(argc, argv, home, printSummary);
}
