#include "eventlist/StartUpRead.h"

#include "eventlist/AlertAndBadgePass.h"
#include "platform/Database.h"

#include <QFileInfo>

#include <exception>
#include <system_error>

StartUpRead::StartUpRead(const QString &databaseFile, int period, int filterIndex, double todaySecs, int badgeDays)
    : m_file(databaseFile), m_period(period), m_filterIndex(filterIndex), m_todaySecs(todaySecs), m_badgeDays(badgeDays)
{
    // Whatever goes wrong on a reading thread (even running out of memory) only leaves its part
    // unread: the launch then reads it itself, and meets the same trouble where it can report it.
    // A thread that cannot be started at all reads nothing either.
    try {
        m_thread = std::thread([this] {
            try {
                read();
            } catch (const std::exception &) {
                m_rowsRead = false;
            }
        });
        m_alertThread = std::thread([this] {
            try {
                readAlertRows();
            } catch (const std::exception &) {
                m_alertRows.reset();
            }
        });
    } catch (const std::system_error &) {
        // Nothing more is read ahead; what a thread that did start reads is still taken.
    }
}

StartUpRead::~StartUpRead()
{
    wait();
}

void StartUpRead::wait()
{
    if (m_thread.joinable())
        m_thread.join();
    if (m_alertThread.joinable())
        m_alertThread.join();
}

void StartUpRead::read()
{
    // A missing file is made by the launch itself, under its own rules.
    if (!QFileInfo::exists(m_file))
        return;
    m_db = std::make_unique<Database>();
    m_db->setDatabaseFile(m_file);
    if (!m_db->Connect())
        return;

    // The category filter lists "All", then the categories in this order.
    std::optional<QString> category;
    if (m_filterIndex > 0) {
        const QStringList names = CategoryNames(*m_db);
        if (m_filterIndex > names.size())
            return;
        category = names.at(m_filterIndex - 1);
    }
    // A launch starts with an empty search.
    m_query = EventListQuery(category, QString());
    auto rs = m_db->SQLSelect(m_query.sql, m_query.params);
    if (!rs)
        return;
    AddEventRows(*rs, m_period, m_todaySecs, m_rows);
    m_rowsRead = !m_db->Error();
}

void StartUpRead::readAlertRows()
{
    if (!QFileInfo::exists(m_file))
        return;
    Database db;
    db.setDatabaseFile(m_file);
    if (!db.Connect())
        return;
    m_alertQuery = AlertPassQuery(m_todaySecs, m_badgeDays);
    m_alertRows = db.SQLSelectWhole(m_alertQuery.sql, m_alertQuery.params);
}

std::unique_ptr<Database> StartUpRead::takeDatabase(const QString &databaseFile)
{
    wait();
    if (databaseFile != m_file)
        return nullptr;
    return std::move(m_db);
}

bool StartUpRead::takeRows(const EventQuery &query, int period, double todaySecs, ListboxRows &rows)
{
    wait();
    if (!m_rowsRead || query != m_query || period != m_period || todaySecs != m_todaySecs)
        return false;
    m_rowsRead = false;
    rows = std::move(m_rows);
    return true;
}

std::unique_ptr<RecordSet> StartUpRead::takeAlertRows(const EventQuery &query, Database &db)
{
    wait();
    if (!m_alertRows || query != m_alertQuery)
        return nullptr;
    db.Adopt(*m_alertRows);
    return std::move(m_alertRows);
}
