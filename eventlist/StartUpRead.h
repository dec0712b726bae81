#pragma once

#include "eventlist/EventRows.h"
#include "platform/ListboxRows.h"

#include <QString>

#include <memory>
#include <thread>

class Database;
class RecordSet;

// The list's first fill, read on threads of their own while the toolkit starts and the windows
// are made: the database opened, then the events of the saved category and period read into
// rows in date order; beside it, on a connection of its own, the events the alert and badge pass
// reads. Each part is taken only where the launch would do the same itself: the connection by
// the opening of the database, the rows by a first refresh that asks for exactly that read on
// the same day, the pass's events by a pass that asks for exactly those. Anything else (another
// query, a new day, a read that failed) is read again the usual way, so every failure is
// reported as it always was.
class StartUpRead {
public:
    // Starts reading at once; filterIndex is the saved index of the category filter (0: "All").
    StartUpRead(const QString &databaseFile, int period, int filterIndex, double todaySecs, int badgeDays);
    // Waits for the reading threads.
    ~StartUpRead();
    StartUpRead(const StartUpRead &) = delete;
    StartUpRead &operator=(const StartUpRead &) = delete;

    // The connection attempt on that file, connected or with its error set; null if none was
    // made (no such file when the read started). Waits for the reading thread.
    std::unique_ptr<Database> takeDatabase(const QString &databaseFile);
    // The rows, if the read was of this query, period and day, and nothing went wrong. Waits
    // for the reading thread.
    bool takeRows(const EventQuery &query, int period, double todaySecs, ListboxRows &rows);
    // The pass's events, if they were read by this query, adopted by the given connection; null
    // otherwise. Waits for the thread that reads them.
    std::unique_ptr<RecordSet> takeAlertRows(const EventQuery &query, Database &db);

private:
    void read();
    void readAlertRows();
    void wait();

    const QString m_file;
    const int m_period;
    const int m_filterIndex;
    const double m_todaySecs;
    const int m_badgeDays;
    std::thread m_thread;
    std::thread m_alertThread;
    // Written by the thread, read once it has ended.
    std::unique_ptr<Database> m_db;
    EventQuery m_query;
    ListboxRows m_rows;
    bool m_rowsRead = false;
    EventQuery m_alertQuery;
    std::unique_ptr<RecordSet> m_alertRows;
};
