/*
 * Commits through the database, or drops pending changes on destruction; a null database makes
 * Commit fail.
 */
#include "platform/Transaction.h"

#include "platform/Database.h"

Transaction::~Transaction()
{
    if (m_db && !m_committed)
        m_db->DropPending();
}

bool Transaction::Commit()
{
    if (!m_db)
        return false;
    m_db->Commit();
    m_committed = !m_db->Error();
    return m_committed;
}
