#pragma once

#include "platform/DatabaseRecord.h"
#include "platform/RecordSet.h"

#include <QString>
#include <QVariant>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

// The embedded SQL database over one sqlite3 connection. Changes stay pending until Commit
// (a transaction starts before the first change); Error, ErrorCode and ErrorMessage describe
// the last call only. Values are always bound, never spliced into the SQL text.
class Database {
public:
    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    void setDatabaseFile(const QString &path);
    QString DatabaseFile() const { return m_file; }

    // Opens the existing file; false (with the error set) on failure or if it is not a database.
    bool Connect();
    // Creates a new empty file at DatabaseFile and opens it; false if the file exists or cannot be made.
    bool CreateDatabaseFile();
    bool IsConnected() const { return m_db != nullptr; }

    void SQLExecute(const QString &sql, const QVariantList &params = {});
    // The query's rows, or null on failure.
    std::unique_ptr<RecordSet> SQLSelect(const QString &sql, const QVariantList &params = {});
    void InsertRecord(const QString &table, const DatabaseRecord &record);
    qint64 LastRowID() const;

    void Commit();
    void Rollback();
    // Rolls back whatever is pending and leaves the last call's error as it was: for a scope
    // that ends after a failure (Transaction), whose error is still to be reported.
    void DropPending();
    void Close();

    bool Error() const { return m_errorCode != 0; }
    int ErrorCode() const { return m_errorCode; }
    QString ErrorMessage() const { return m_errorMessage; }
    // The last call failed because another connection holds the file: trying again at once
    // would only wait out the same lock.
    bool Locked() const;
    // SQLite has found the file damaged (or not a database) since it was named: from then on
    // every change and every commit is refused with that error, so the file stays exactly as it
    // is for the user, or a recovery tool, to save what it holds. Reads and rollbacks go on.
    bool Damaged() const { return m_damageCode != 0; }

private:
    friend class RecordSet;
    void clearError() { setError(0, QString()); }
    void setError(int code, const QString &message);
    void setErrorFromConnection();
    bool ensureOpen();
    bool open(int flags);
    bool beginIfNeeded();
    // Sets the error that found the file damaged and returns true, if it was found so.
    bool refuseChange();
    // Prepares one statement and binds its values; null (with the error set) on failure.
    sqlite3_stmt *prepare(const QString &sql, const QVariantList &params);
    // Runs one statement that returns no rows.
    bool run(const QString &sql, const QVariantList &params);
    // Rows the last statement changed.
    int changes() const;

    QString m_file;
    sqlite3 *m_db = nullptr;
    int m_errorCode = 0;
    QString m_errorMessage;
    // The error that found the file damaged; 0 while none has.
    int m_damageCode = 0;
    QString m_damageMessage;
};
