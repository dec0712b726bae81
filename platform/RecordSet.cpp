#include "platform/RecordSet.h"

#include "platform/Database.h"
#include "platform/SqliteStatement.h"

using sqlitedb::kNoRecordError;

RecordSet::RecordSet(Database *db, sqlite3_stmt *stmt) : m_db(db), m_stmt(stmt)
{
    const int columns = sqlite3_column_count(stmt);
    for (int c = 0; c < columns; ++c)
        m_columns << QString::fromUtf8(sqlite3_column_name(stmt, c));
    findKey(stmt);

    // A statement that changes the file runs to its end at once, as a change must; so does a
    // short read, which so holds no lock on the file while its rows are used. A long read is
    // walked from the database.
    if (!sqlite3_stmt_readonly(stmt)) {
        store();
        return;
    }
    constexpr int kReadAhead = 128;
    while (m_rowCount < kReadAhead && step())
        storeCurrentRow();
    if (m_mode == Mode::Walked) {
        m_mode = Mode::Stored;
        finish();
        return;
    }
    m_values.clear();
    m_rowCount = 0;
    sqlite3_reset(stmt);
    step();
}

void RecordSet::findKey(sqlite3_stmt *stmt)
{
    // The rows can be written back when they all come from one table whose integer key is
    // among them.
    const int columns = static_cast<int>(m_columns.size());
    QString table;
    for (int c = 0; c < columns; ++c) {
        const char *t = sqlite3_column_table_name(stmt, c);
        const QString name = t ? QString::fromUtf8(t) : QString();
        if (name.isEmpty() || (!table.isEmpty() && name != table))
            return;
        table = name;
    }
    if (table.isEmpty())
        return;
    m_table = table;
    for (int c = 0; c < columns; ++c) {
        const char *origin = sqlite3_column_origin_name(stmt, c);
        m_origins << (origin ? QString::fromUtf8(origin) : m_columns.at(c));
    }
    const QByteArray tableUtf8 = table.toUtf8();
    for (int c = 0; c < columns; ++c) {
        const char *origin = sqlite3_column_origin_name(stmt, c);
        const char *declType = nullptr;
        int notNull = 0, primaryKey = 0, autoInc = 0;
        if (origin &&
            sqlite3_table_column_metadata(sqlite3_db_handle(stmt), nullptr, tableUtf8.constData(), origin, &declType,
                                          nullptr, &notNull, &primaryKey, &autoInc) == SQLITE_OK &&
            primaryKey && declType && qstricmp(declType, "integer") == 0) {
            m_keyColumn = c;
            return;
        }
    }
}

RecordSet::~RecordSet()
{
    finish();
}

void RecordSet::finish()
{
    sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
}

// The next row from the statement; false at the end, or on an error, which the database then
// reports and which ends the walk. The statement is kept for a later walk from the first row.
bool RecordSet::step()
{
    m_rowCopy.clear();
    if (m_mode != Mode::Walking)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE && m_db)
        m_db->setErrorFromConnection();
    m_mode = Mode::Walked;
    // Ends the statement's read of the file, so no lock outlives the walk.
    sqlite3_reset(m_stmt);
    return false;
}

void RecordSet::store()
{
    if (m_mode == Mode::Stored)
        return;
    m_values.clear();
    m_rowCount = 0;
    // From the first row again, so the rows already passed are there too.
    sqlite3_reset(m_stmt);
    m_mode = Mode::Walking;
    while (step())
        storeCurrentRow();
    m_mode = Mode::Stored;
    finish();
}

void RecordSet::storeCurrentRow()
{
    for (int c = 0; c < m_columns.size(); ++c)
        m_values.push_back(sqlitedb::columnValue(m_stmt, c));
    ++m_rowCount;
}

QVariant *RecordSet::storedRow()
{
    if (m_mode == Mode::Stored)
        return value(m_row, 0);
    return m_rowCopy.empty() ? nullptr : m_rowCopy.data();
}

QVariant *RecordSet::writableRow()
{
    if (m_mode != Mode::Stored && m_rowCopy.empty()) {
        for (int c = 0; c < m_columns.size(); ++c)
            m_rowCopy.push_back(sqlitedb::columnValue(m_stmt, c));
    }
    return storedRow();
}

bool RecordSet::columnIsNull(int column)
{
    if (const QVariant *row = storedRow())
        return !row[column].isValid() || row[column].isNull();
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

QVariant RecordSet::columnValue(int column)
{
    if (const QVariant *row = storedRow())
        return row[column];
    return sqlitedb::columnValue(m_stmt, column);
}

bool RecordSet::columnText(int column, QByteArray &text)
{
    if (storedRow() || sqlite3_column_type(m_stmt, column) != SQLITE_TEXT)
        return false;
    const auto *utf8 = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    text = QByteArray::fromRawData(utf8, sqlite3_column_bytes(m_stmt, column));
    return true;
}

int RecordSet::RecordCount()
{
    store();
    return static_cast<int>(m_rowCount);
}

void RecordSet::MoveNext()
{
    m_editing = false;
    switch (m_mode) {
    case Mode::Walking:
        ++m_row;
        step();
        return;
    case Mode::Walked:
        return;
    case Mode::Stored:
        if (m_row < m_rowCount)
            ++m_row;
        return;
    }
}

void RecordSet::MovePrevious()
{
    store();
    if (m_row >= 0)
        --m_row;
    m_editing = false;
}

void RecordSet::MoveFirst()
{
    // Already on the first row: the walk forward goes on from the database.
    if (m_row != 0 || m_mode == Mode::Walked)
        store();
    m_row = 0;
    m_editing = false;
}

void RecordSet::MoveLast()
{
    store();
    m_row = m_rowCount - 1;
    m_editing = false;
}

DatabaseField RecordSet::Field(const QString &name)
{
    if (Eof() || BOF())
        return DatabaseField(name, nullptr, -1);
    // The exact spelling first: the usual case, and cheaper than comparing without case.
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i) == name)
            return DatabaseField(m_columns.at(i), this, i);
    }
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return DatabaseField(m_columns.at(i), this, i);
    }
    return DatabaseField(name, nullptr, -1);
}

DatabaseField RecordSet::IdxField(int index)
{
    if (Eof() || BOF() || index < 1 || index > m_columns.size())
        return DatabaseField(QString(), nullptr, -1);
    return DatabaseField(m_columns.at(index - 1), this, index - 1);
}

void RecordSet::Edit()
{
    m_editing = false;
    if (!m_db)
        return;
    if (Eof() || BOF()) {
        m_db->setError(kNoRecordError, QStringLiteral("There is no current record to edit."));
        return;
    }
    if (m_table.isEmpty() || m_keyColumn < 0) {
        m_db->setError(kNoRecordError, QStringLiteral("This record set cannot be edited."));
        return;
    }
    m_db->clearError();
    const QVariant *row = writableRow();
    m_original = QVector<QVariant>(row, row + m_columns.size());
    m_editing = true;
}

void RecordSet::Update()
{
    if (!m_db)
        return;
    if (!m_editing) {
        m_db->setError(kNoRecordError, QStringLiteral("Edit was not called before Update."));
        return;
    }
    m_editing = false;

    using sqlitedb::quoteIdentifier;
    const QVariant *row = storedRow();
    const QString key = quoteIdentifier(m_origins.at(m_keyColumn));
    QStringList assignments;
    QVariantList values;
    // Only what changed is written, so a column changed in the file meanwhile is not overwritten.
    for (int c = 0; c < m_columns.size(); ++c) {
        if (c == m_keyColumn || row[c] == m_original.at(c))
            continue;
        assignments << quoteIdentifier(m_origins.at(c)) + QStringLiteral(" = ?");
        values << row[c];
    }
    // Even with nothing changed the row must still be there for the update to count as done.
    if (assignments.isEmpty())
        assignments << key + QStringLiteral(" = ") + key;
    values << m_original.at(m_keyColumn);
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                            .arg(quoteIdentifier(m_table), assignments.join(QStringLiteral(", ")), key);
    if (m_db->run(sql, values) && m_db->changes() == 0)
        m_db->setError(kNoRecordError, QStringLiteral("The record no longer exists."));
}

void RecordSet::Close()
{
    finish();
    m_mode = Mode::Stored;
    m_values.clear();
    m_rowCopy.clear();
    m_rowCount = 0;
    m_row = 0;
    m_editing = false;
}
