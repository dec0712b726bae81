#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class RecordSet;
class Database;

// One column of the current row of a record set. Reading converts as the framework does;
// assigning (between Edit and Update) changes the value that Update writes back.
class DatabaseField {
public:
    DatabaseField() = default;

    QString Name() const { return m_name; }
    bool IsNull() const;
    QString StringValue() const;
    // StringValue as UTF-8; a text read from the database comes as it is stored, with no copy,
    // valid until the record set moves on.
    QByteArray Utf8Value() const;
    double DoubleValue() const;
    int IntegerValue() const;
    bool BooleanValue() const;
    QVariant Value() const;

    void setStringValue(const QString &value);
    void setDoubleValue(double value);
    void setIntegerValue(int value);
    void setBooleanValue(bool value);
    void setValue(const QVariant &value);

private:
    friend class RecordSet;
    DatabaseField(QString name, RecordSet *set, int column) : m_name(std::move(name)), m_set(set), m_column(column) {}
    QString m_name;
    RecordSet *m_set = nullptr; // null: no such column or no current row
    int m_column = -1;
};

// The rows of a query. A walk forward reads each row from the database as it gets there and
// keeps only that one; a step back, a jump to the last row or a count of the rows reads every
// row into memory once, and the record set works from there on.
class RecordSet {
public:
    ~RecordSet();
    RecordSet(const RecordSet &) = delete;
    RecordSet &operator=(const RecordSet &) = delete;

    bool Eof() const { return m_materialised ? m_row >= m_rowCount : m_done; }
    bool BOF() const { return m_row < 0; }
    int RecordCount();
    int FieldCount() const { return static_cast<int>(m_columns.size()); }
    QStringList ColumnNames() const { return m_columns; }

    void MoveNext();
    void MovePrevious();
    void MoveFirst();
    void MoveLast();

    // A column of the current row by name (case-insensitive), or by 1-based index.
    DatabaseField Field(const QString &name);
    DatabaseField IdxField(int index);

    // Start changing the current row; sets the database's error if there is no current row
    // or the query's rows cannot be written back (no table key among its columns).
    void Edit();
    // Write the changed row back, bound by its key; the change stays pending until Commit.
    void Update();
    void Close();

private:
    friend class Database;
    friend class DatabaseField;
    RecordSet() = default;

    // Reads the rest of the rows (all of them, from the first) into memory.
    void materialise();
    // Appends the statement's current row to the stored rows.
    void storeCurrentRow();
    bool step();
    void finish();
    // The current row's values as QVariants: the stored row, or a copy of the statement's
    // current row made for editing. Null if the current row is read from the statement.
    QVariant *storedRow();
    QVariant *writableRow();
    QVariant *value(qsizetype row, int column)
    {
        return &m_values[static_cast<size_t>(row * m_columns.size() + column)];
    }

    Database *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr; // while the walk reads from the database
    bool m_done = false;            // the statement has no more rows
    bool m_materialised = false;
    QStringList m_columns;
    // Row-major values of every row once materialised: one allocation for the whole result.
    std::vector<QVariant> m_values;
    qsizetype m_rowCount = 0;
    // The statement's current row, copied while it is being changed.
    std::vector<QVariant> m_rowCopy;
    qsizetype m_row = 0;
    QString m_table;       // the one table all columns come from, if any
    QStringList m_origins; // each column's name in that table (a column may be selected under an alias)
    int m_keyColumn = -1;  // index of that table's integer primary key among the columns
    bool m_editing = false;
    QVector<QVariant> m_original;
};

// A new row by column name, for InsertRecord.
class DatabaseRecord {
public:
    void Column(const QString &name, const QString &value);
    void IntegerColumn(const QString &name, int value);
    void DoubleColumn(const QString &name, double value);
    void BooleanColumn(const QString &name, bool value);

    const std::vector<std::pair<QString, QVariant>> &values() const { return m_values; }

private:
    void set(const QString &name, QVariant value);
    std::vector<std::pair<QString, QVariant>> m_values;
};

// The embedded SQL database over one sqlite3 connection. Changes stay pending until Commit
// (a transaction starts before the first change); Error, ErrorCode and ErrorMessage describe
// the last call only. Values are always bound, never spliced into the SQL text.
class Database {
public:
    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    void setDatabaseFile(const QString &path) { m_file = path; }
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
    void Close();

    bool Error() const { return m_errorCode != 0; }
    int ErrorCode() const { return m_errorCode; }
    QString ErrorMessage() const { return m_errorMessage; }
    // The last call failed because another connection holds the file: trying again at once
    // would only wait out the same lock.
    bool Locked() const;

private:
    friend class RecordSet;
    void clearError() { setError(0, QString()); }
    void setError(int code, const QString &message);
    void setErrorFromConnection();
    bool ensureOpen();
    bool open(int flags);
    bool beginIfNeeded();
    // Prepares one statement and binds its values; null (with the error set) on failure.
    sqlite3_stmt *prepare(const QString &sql, const QVariantList &params);
    // Runs one statement that returns no rows.
    bool run(const QString &sql, const QVariantList &params);
    bool updateRow(RecordSet &set);

    QString m_file;
    sqlite3 *m_db = nullptr;
    int m_errorCode = 0;
    QString m_errorMessage;
};
