#pragma once

#include "platform/DatabaseField.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <vector>

struct sqlite3_stmt;
class Database;

// The rows of a query. A walk forward reads each row from the database as it gets there and
// keeps only that one; a step back, a jump to the last row or a count of the rows reads every
// row into memory once, and the record set works from there on.
class RecordSet {
public:
    ~RecordSet();
    RecordSet(const RecordSet &) = delete;
    RecordSet &operator=(const RecordSet &) = delete;

    bool Eof() const { return m_mode == Mode::Stored ? m_row >= m_rowCount : m_mode == Mode::Walked; }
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

    // Where the rows are read from.
    enum class Mode {
        // The current row is the statement's, read from the database as the walk got there;
        // no other row is held (the current one is copied while it is being changed).
        Walking,
        // A walk went past the last row, or stopped at an error: there is no current row, and
        // the statement waits, reset and holding no lock, to read the rows again from the first
        // should a move go back.
        Walked,
        // Every row is in memory, read once; the database is not read again. A statement that
        // changes the file, a short result, and a record set that was closed are stored.
        Stored,
    };

    // Takes over a prepared statement and reads its first rows.
    RecordSet(Database *db, sqlite3_stmt *stmt);
    // Notes which table the rows can be written back to, and by which key.
    void findKey(sqlite3_stmt *stmt);

    // Reads every row, from the first, into memory.
    void store();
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
    // One column of the current row, wherever the row is held.
    bool columnIsNull(int column);
    QVariant columnValue(int column);
    // The column's text as the statement holds it, with no copy, when the current row is read
    // from the statement and the column holds text; false otherwise.
    bool columnText(int column, QByteArray &text);

    Database *m_db = nullptr;
    Mode m_mode = Mode::Walking;
    sqlite3_stmt *m_stmt = nullptr; // until the rows are stored
    QStringList m_columns;
    // Row-major values of every row once stored: one allocation for the whole result.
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
