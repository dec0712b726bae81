#pragma once

#include <QString>
#include <QStringList>
#include <QtTest>

#include <sqlite3.h>

// Another program's connection to the program's database file: it holds the locks the program
// has to live with, and it reads what the program really committed (never the program's own
// connection, which also sees its own pending changes).
class SecondConnection {
public:
    explicit SecondConnection(const QString &path)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~SecondConnection() { sqlite3_close_v2(m_db); }
    SecondConnection(const SecondConnection &) = delete;
    SecondConnection &operator=(const SecondConnection &) = delete;

    bool exec(const char *sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    // A reader in the middle of a transaction: the program can still write, but not commit.
    void holdReadTransaction()
    {
        QVERIFY(exec("BEGIN"));
        QVERIFY(exec("SELECT count(*) FROM sqlite_master"));
    }
    // A writer: the program can neither read nor write.
    void holdExclusive() { QVERIFY(exec("BEGIN EXCLUSIVE")); }
    void release() { QVERIFY(exec("ROLLBACK")); }

    // The first column of every row of the query.
    QStringList column(const char *sql)
    {
        QStringList values;
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) != SQLITE_OK)
            return {QStringLiteral("<%1>").arg(QString::fromUtf8(sqlite3_errmsg(m_db)))};
        while (sqlite3_step(stmt) == SQLITE_ROW)
            values << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        return values;
    }

    // True if nobody holds a pending change: another program could write now.
    bool canWrite()
    {
        if (!exec("BEGIN IMMEDIATE"))
            return false;
        exec("ROLLBACK");
        return true;
    }

private:
    sqlite3 *m_db = nullptr;
};
