#include "platform/Database.h"

#include "platform/Text.h"

#include <QFileInfo>

#include <sqlite3.h>

namespace {

// Frees a statement however the function that prepared it returns.
struct Statement {
    sqlite3_stmt *stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

QString quoteIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

int bindValue(sqlite3_stmt *stmt, int index, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return sqlite3_bind_null(stmt, index);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return sqlite3_bind_int(stmt, index, value.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
        return sqlite3_bind_int64(stmt, index, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(stmt, index, value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob64(stmt, index, bytes.constData(), static_cast<sqlite3_uint64>(bytes.size()),
                                   SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray utf8 = value.toString().toUtf8();
        return sqlite3_bind_text64(stmt, index, utf8.constData(), static_cast<sqlite3_uint64>(utf8.size()),
                                   SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    }
}

QVariant columnValue(sqlite3_stmt *stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qint64>(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_TEXT: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(stmt, column)));
    }
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(stmt, column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(stmt, column)));
    }
    default:
        return QVariant();
    }
}

constexpr int kNoRecordError = SQLITE_MISUSE;

} // namespace

// ---- DatabaseField ----

namespace {

// The framework's conversions of a value, stored or read from the statement's current row.
QString variantString(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double)
        return Str(v.toDouble());
    if (v.typeId() == QMetaType::Bool)
        return BoolText(v.toBool());
    return v.toString();
}

double variantDouble(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return 0.0;
    switch (v.typeId()) {
    case QMetaType::Double:
        return v.toDouble();
    case QMetaType::LongLong:
        return static_cast<double>(v.toLongLong());
    case QMetaType::Bool:
        return v.toBool() ? 1.0 : 0.0;
    default:
        return Val(v.toString());
    }
}

bool textBoolean(const QString &value)
{
    const QString text = value.trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    return Val(text) != 0.0;
}

bool variantBoolean(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return false;
    if (v.typeId() == QMetaType::QString)
        return textBoolean(v.toString());
    return variantDouble(v) != 0.0;
}

} // namespace

bool DatabaseField::IsNull() const
{
    if (!m_set)
        return true;
    if (const QVariant *row = m_set->storedRow())
        return !row[m_column].isValid() || row[m_column].isNull();
    return sqlite3_column_type(m_set->m_stmt, m_column) == SQLITE_NULL;
}

QVariant DatabaseField::Value() const
{
    if (!m_set)
        return QVariant();
    if (const QVariant *row = m_set->storedRow())
        return row[m_column];
    return columnValue(m_set->m_stmt, m_column);
}

QString DatabaseField::StringValue() const
{
    return variantString(Value());
}

QByteArray DatabaseField::Utf8Value() const
{
    if (m_set && !m_set->storedRow() && sqlite3_column_type(m_set->m_stmt, m_column) == SQLITE_TEXT) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_set->m_stmt, m_column));
        return QByteArray::fromRawData(text, sqlite3_column_bytes(m_set->m_stmt, m_column));
    }
    return StringValue().toUtf8();
}

double DatabaseField::DoubleValue() const
{
    return variantDouble(Value());
}

int DatabaseField::IntegerValue() const
{
    return ToInteger(DoubleValue());
}

bool DatabaseField::BooleanValue() const
{
    return variantBoolean(Value());
}

void DatabaseField::setValue(const QVariant &value)
{
    if (m_set)
        m_set->writableRow()[m_column] = value;
}

void DatabaseField::setStringValue(const QString &value)
{
    setValue(value);
}
void DatabaseField::setDoubleValue(double value)
{
    setValue(value);
}
void DatabaseField::setIntegerValue(int value)
{
    setValue(static_cast<qint64>(value));
}
void DatabaseField::setBooleanValue(bool value)
{
    setValue(value);
}

// ---- RecordSet ----

RecordSet::~RecordSet()
{
    finish();
}

void RecordSet::finish()
{
    sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    m_done = true;
}

// The next row from the statement; false at the end, or on an error, which the database then
// reports and which ends the walk. The statement is kept for a later walk from the first row.
bool RecordSet::step()
{
    m_rowCopy.clear();
    if (!m_stmt || m_done)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE && m_db)
        m_db->setErrorFromConnection();
    m_done = true;
    // Ends the statement's read of the file, so no lock outlives the walk.
    sqlite3_reset(m_stmt);
    return false;
}

void RecordSet::materialise()
{
    if (m_materialised)
        return;
    m_materialised = true;
    m_values.clear();
    m_rowCount = 0;
    m_rowCopy.clear();
    if (!m_stmt)
        return;
    // From the first row again, so the rows already passed are there too.
    sqlite3_reset(m_stmt);
    m_done = false;
    while (step())
        storeCurrentRow();
}

void RecordSet::storeCurrentRow()
{
    for (int c = 0; c < m_columns.size(); ++c)
        m_values.push_back(columnValue(m_stmt, c));
    ++m_rowCount;
}

QVariant *RecordSet::storedRow()
{
    if (m_materialised)
        return value(m_row, 0);
    return m_rowCopy.empty() ? nullptr : m_rowCopy.data();
}

QVariant *RecordSet::writableRow()
{
    if (!m_materialised && m_rowCopy.empty()) {
        for (int c = 0; c < m_columns.size(); ++c)
            m_rowCopy.push_back(columnValue(m_stmt, c));
    }
    return storedRow();
}

int RecordSet::RecordCount()
{
    materialise();
    return static_cast<int>(m_rowCount);
}

void RecordSet::MoveNext()
{
    m_editing = false;
    if (m_materialised) {
        if (m_row < m_rowCount)
            ++m_row;
        return;
    }
    if (m_done)
        return;
    ++m_row;
    step();
}

void RecordSet::MovePrevious()
{
    materialise();
    if (m_row >= 0)
        --m_row;
    m_editing = false;
}

void RecordSet::MoveFirst()
{
    // Already on the first row: the walk forward goes on from the database.
    if (m_row != 0 || m_done)
        materialise();
    m_row = 0;
    m_editing = false;
}

void RecordSet::MoveLast()
{
    materialise();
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
    m_db->updateRow(*this);
}

void RecordSet::Close()
{
    finish();
    m_materialised = true;
    m_values.clear();
    m_rowCopy.clear();
    m_rowCount = 0;
    m_row = 0;
    m_editing = false;
}

// ---- DatabaseRecord ----

void DatabaseRecord::set(const QString &name, QVariant value)
{
    for (auto &[column, v] : m_values) {
        if (column.compare(name, Qt::CaseInsensitive) == 0) {
            v = std::move(value);
            return;
        }
    }
    m_values.emplace_back(name, std::move(value));
}

void DatabaseRecord::Column(const QString &name, const QString &value)
{
    set(name, value);
}
void DatabaseRecord::IntegerColumn(const QString &name, int value)
{
    set(name, static_cast<qint64>(value));
}
void DatabaseRecord::DoubleColumn(const QString &name, double value)
{
    set(name, value);
}
void DatabaseRecord::BooleanColumn(const QString &name, bool value)
{
    set(name, value);
}

// ---- Database ----

Database::Database() = default;

Database::~Database()
{
    Close();
}

void Database::setError(int code, const QString &message)
{
    m_errorCode = code;
    m_errorMessage = message;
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
    // One thread uses the connection: no mutex around every call (each column read took two).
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
    if (!sqlite3_stmt_readonly(s.stmt) && !beginIfNeeded())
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
    std::unique_ptr<RecordSet> rows(new RecordSet);
    rows->m_db = this;
    rows->m_stmt = stmt;

    const int columns = sqlite3_column_count(stmt);
    for (int c = 0; c < columns; ++c)
        rows->m_columns << QString::fromUtf8(sqlite3_column_name(stmt, c));
    // The rows can be written back when they all come from one table whose integer key is
    // among them.
    QString table;
    bool oneTable = columns > 0;
    for (int c = 0; c < columns && oneTable; ++c) {
        const char *t = sqlite3_column_table_name(stmt, c);
        const QString name = t ? QString::fromUtf8(t) : QString();
        if (name.isEmpty() || (!table.isEmpty() && name != table))
            oneTable = false;
        table = name;
    }
    if (oneTable) {
        rows->m_table = table;
        for (int c = 0; c < columns; ++c) {
            const char *origin = sqlite3_column_origin_name(stmt, c);
            rows->m_origins << (origin ? QString::fromUtf8(origin) : rows->m_columns.at(c));
        }
        const QByteArray tableUtf8 = table.toUtf8();
        for (int c = 0; c < columns; ++c) {
            const char *origin = sqlite3_column_origin_name(stmt, c);
            const char *declType = nullptr;
            int notNull = 0, primaryKey = 0, autoInc = 0;
            if (origin &&
                sqlite3_table_column_metadata(m_db, nullptr, tableUtf8.constData(), origin, &declType, nullptr,
                                              &notNull, &primaryKey, &autoInc) == SQLITE_OK &&
                primaryKey && declType && qstricmp(declType, "integer") == 0) {
                rows->m_keyColumn = c;
                break;
            }
        }
    }

    // A statement that changes the file runs to its end at once, as a change must; so does a
    // short read, which so holds no lock on the file while its rows are used. A long read is
    // walked from the database.
    if (!sqlite3_stmt_readonly(stmt)) {
        rows->materialise();
    } else {
        rows->m_materialised = true;
        constexpr int kReadAhead = 128;
        while (rows->m_rowCount < kReadAhead && rows->step())
            rows->storeCurrentRow();
        if (!rows->m_done) {
            rows->m_materialised = false;
            rows->m_values.clear();
            rows->m_rowCount = 0;
            sqlite3_reset(stmt);
            rows->step();
        }
    }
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

bool Database::updateRow(RecordSet &set)
{
    const QVariant *row = set.storedRow();
    const QString key = quoteIdentifier(set.m_origins.at(set.m_keyColumn));
    QStringList assignments;
    QVariantList values;
    // Only what changed is written, so a column changed in the file meanwhile is not overwritten.
    for (int c = 0; c < set.m_columns.size(); ++c) {
        if (c == set.m_keyColumn || row[c] == set.m_original.at(c))
            continue;
        assignments << quoteIdentifier(set.m_origins.at(c)) + QStringLiteral(" = ?");
        values << row[c];
    }
    // Even with nothing changed the row must still be there for the update to count as done.
    if (assignments.isEmpty())
        assignments << key + QStringLiteral(" = ") + key;
    values << set.m_original.at(set.m_keyColumn);
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                            .arg(quoteIdentifier(set.m_table), assignments.join(QStringLiteral(", ")), key);
    if (!run(sql, values))
        return false;
    if (sqlite3_changes(m_db) == 0) {
        setError(kNoRecordError, QStringLiteral("The record no longer exists."));
        return false;
    }
    return true;
}

qint64 Database::LastRowID() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

void Database::Commit()
{
    clearError();
    if (!ensureOpen() || sqlite3_get_autocommit(m_db))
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
