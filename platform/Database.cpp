#include "platform/Database.h"

#include "platform/SqliteStatement.h"

#include <QFileInfo>

using sqlitedb::bindValue;
using sqlitedb::quoteIdentifier;
using sqlitedb::Statement;

Database::Database() = default;

Database::~Database()
{
    Close();
}

void Database::setDatabaseFile(const QString &path)
{
    // What was found damaged is that file; another one starts whole.
    if (path != m_file) {
        m_damageCode = 0;
        m_damageMessage.clear();
    }
    m_file = path;
}

void Database::setError(int code, const QString &message)
{
    m_errorCode = code;
    m_errorMessage = message;
}

bool Database::refuseChange()
{
    if (!Damaged())
        return false;
    setError(m_damageCode, m_damageMessage);
    return true;
}

void Database::setErrorFromConnection()
{
    if (!m_db) {
        setError(SQLITE_CANTOPEN, QStringLiteral("The database is not open."));
        return;
    }
    int code = sqlite3_errcode(m_db);
    if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE)
        code = SQLITE_ERROR;
    setError(code, QString::fromUtf8(sqlite3_errmsg(m_db)));
    const int primary = code & 0xff;
    if (!Damaged() && (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)) {
        m_damageCode = m_errorCode;
        m_damageMessage = m_errorMessage;
    }
}

bool Database::Locked() const
{
    const int primary = m_errorCode & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool Database::ensureOpen()
{
    if (m_db)
        return true;
    setError(SQLITE_CANTOPEN, QStringLiteral("The database is not open."));
    return false;
}

bool Database::open(int flags)
{
    const QByteArray path = m_file.toUtf8();
    // One thread uses the connection: no mutex around every call (each column read would take two).
    int rc = sqlite3_open_v2(path.constData(), &m_db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        // Before the first statement: a lock another program holds for a moment (a backup, a
        // sync) is waited out, at launch as at any later time.
        sqlite3_busy_timeout(m_db, 2000);
        // Opening is lazy: reading the schema is what tells a database from any other file.
        rc = sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        setErrorFromConnection();
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        return false;
    }
    return true;
}

bool Database::Connect()
{
    Close();
    clearError();
    if (m_file.isEmpty() || !QFileInfo::exists(m_file)) {
        setError(SQLITE_CANTOPEN, QStringLiteral("unable to open database file"));
        return false;
    }
    return open(SQLITE_OPEN_READWRITE);
}

bool Database::CreateDatabaseFile()
{
    Close();
    clearError();
    if (m_file.isEmpty()) {
        setError(SQLITE_CANTOPEN, QStringLiteral("No database file was named."));
        return false;
    }
    if (QFileInfo::exists(m_file)) {
        setError(SQLITE_CANTOPEN, QStringLiteral("The database file already exists."));
        return false;
    }
    return open(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

bool Database::beginIfNeeded()
{
    if (!sqlite3_get_autocommit(m_db))
        return true;
    if (sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
        setErrorFromConnection();
        return false;
    }
    return true;
}

sqlite3_stmt *Database::prepare(const QString &sql, const QVariantList &params)
{
    clearError();
    if (!ensureOpen())
        return nullptr;
    const QByteArray utf8 = sql.toUtf8();
    Statement s;
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(m_db, utf8.constData(), static_cast<int>(utf8.size()), &s.stmt, &tail) != SQLITE_OK) {
        setErrorFromConnection();
        return nullptr;
    }
    if (!s.stmt) {
        setError(SQLITE_MISUSE, QStringLiteral("The statement is empty."));
        return nullptr;
    }
    if (tail && QByteArray(tail).trimmed().replace(';', "").trimmed().size() > 0) {
        setError(SQLITE_MISUSE, QStringLiteral("Only one statement can be run at a time."));
        return nullptr;
    }
    if (params.size() != sqlite3_bind_parameter_count(s.stmt)) {
        setError(SQLITE_RANGE, QStringLiteral("The statement takes %1 values, %2 were given.")
                                   .arg(sqlite3_bind_parameter_count(s.stmt))
                                   .arg(params.size()));
        return nullptr;
    }
    for (int i = 0; i < params.size(); ++i) {
        if (bindValue(s.stmt, i + 1, params.at(i)) != SQLITE_OK) {
            setErrorFromConnection();
            return nullptr;
        }
    }
    // A change waits in a transaction until Commit or Rollback.
    if (!sqlite3_stmt_readonly(s.stmt) && (refuseChange() || !beginIfNeeded()))
        return nullptr;
    return std::exchange(s.stmt, nullptr);
}

bool Database::run(const QString &sql, const QVariantList &params)
{
    Statement s;
    s.stmt = prepare(sql, params);
    if (!s.stmt)
        return false;
    for (;;) {
        const int rc = sqlite3_step(s.stmt);
        if (rc == SQLITE_DONE)
            return true;
        if (rc != SQLITE_ROW) {
            setErrorFromConnection();
            return false;
        }
    }
}

void Database::SQLExecute(const QString &sql, const QVariantList &params)
{
    run(sql, params);
}

std::unique_ptr<RecordSet> Database::SQLSelect(const QString &sql, const QVariantList &params)
{
    sqlite3_stmt *stmt = prepare(sql, params);
    if (!stmt)
        return nullptr;
    std::unique_ptr<RecordSet> rows(new RecordSet(this, stmt));
    if (Error())
        return nullptr;
    return rows;
}

void Database::InsertRecord(const QString &table, const DatabaseRecord &record)
{
    if (record.values().empty()) {
        run(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdentifier(table)), {});
        return;
    }
    QStringList columns;
    QStringList marks;
    QVariantList values;
    for (const auto &[name, value] : record.values()) {
        columns << quoteIdentifier(name);
        marks << QStringLiteral("?");
        values << value;
    }
    run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(quoteIdentifier(table), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
        values);
}

int Database::changes() const
{
    return sqlite3_changes(m_db);
}

qint64 Database::LastRowID() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

void Database::Commit()
{
    clearError();
    // A change pending as the damage was found: SQLite refuses that commit itself after a damaged
    // page, but not after a damaged index.
    if (!ensureOpen() || sqlite3_get_autocommit(m_db) || refuseChange())
        return;
    if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        setErrorFromConnection();
}

void Database::Rollback()
{
    clearError();
    if (!ensureOpen() || sqlite3_get_autocommit(m_db))
        return;
    if (sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK)
        setErrorFromConnection();
}

void Database::DropPending()
{
    if (m_db && !sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Database::Close()
{
    if (!m_db)
        return;
    // Only committed changes last: anything still pending is dropped, as Rollback would.
    if (!sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}
