#include "eventlist/StartUpRead.h"

#include "platform/Database.h"

#include <QFileInfo>

StartUpRead::StartUpRead(const QString &databaseFile, int period, int filterIndex, double todaySecs)
    : m_file(databaseFile), m_period(period), m_filterIndex(filterIndex), m_todaySecs(todaySecs)
{
    m_thread = std::thread([this] { read(); });
}

StartUpRead::~StartUpRead()
{
    wait();
}

void StartUpRead::wait()
{
    if (m_thread.joinable())
        m_thread.join();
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
