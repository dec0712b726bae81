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

bool DatabaseField::IsNull() const
{
    return !m_value || !m_value->isValid() || m_value->isNull();
}

QVariant DatabaseField::Value() const
{
    return m_value ? *m_value : QVariant();
}

QString DatabaseField::StringValue() const
{
    if (IsNull())
        return QString();
    if (m_value->typeId() == QMetaType::Double)
        return Str(m_value->toDouble());
    if (m_value->typeId() == QMetaType::Bool)
        return BoolText(m_value->toBool());
    return m_value->toString();
}

double DatabaseField::DoubleValue() const
{
    if (IsNull())
        return 0.0;
    switch (m_value->typeId()) {
    case QMetaType::Double:
        return m_value->toDouble();
    case QMetaType::LongLong:
        return static_cast<double>(m_value->toLongLong());
    case QMetaType::Bool:
        return m_value->toBool() ? 1.0 : 0.0;
    default:
        return Val(m_value->toString());
    }
}

int DatabaseField::IntegerValue() const
{
    return ToInteger(DoubleValue());
}

bool DatabaseField::BooleanValue() const
{
    if (IsNull())
        return false;
    if (m_value->typeId() == QMetaType::QString) {
        const QString text = m_value->toString().trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        return Val(text) != 0.0;
    }
    return DoubleValue() != 0.0;
}

void DatabaseField::setValue(const QVariant &value)
{
    if (m_value)
        *m_value = value;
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

void RecordSet::MoveNext()
{
    if (m_row < m_rowCount)
        ++m_row;
    m_editing = false;
}

void RecordSet::MovePrevious()
{
    if (m_row >= 0)
        --m_row;
    m_editing = false;
}

void RecordSet::MoveFirst()
{
    m_row = 0;
    m_editing = false;
}

void RecordSet::MoveLast()
{
    m_row = m_rowCount - 1;
    m_editing = false;
}

DatabaseField RecordSet::Field(const QString &name)
{
    if (Eof() || BOF())
        return DatabaseField(name, nullptr);
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return DatabaseField(m_columns.at(i), value(m_row, i));
    }
    return DatabaseField(name, nullptr);
}

DatabaseField RecordSet::IdxField(int index)
{
    if (Eof() || BOF() || index < 1 || index > m_columns.size())
        return DatabaseField(QString(), nullptr);
    return DatabaseField(m_columns.at(index - 1), value(m_row, index - 1));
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
    m_original = QVector<QVariant>(value(m_row, 0), value(m_row, 0) + m_columns.size());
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
    m_values.clear();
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
    int rc = sqlite3_open_v2(path.constData(), &m_db, flags, nullptr);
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

bool Database::run(const QString &sql, const QVariantList &params, RecordSet *rows)
{
    clearError();
    if (!ensureOpen())
        return false;
    const QByteArray utf8 = sql.toUtf8();
    Statement s;
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(m_db, utf8.constData(), static_cast<int>(utf8.size()), &s.stmt, &tail) != SQLITE_OK) {
        setErrorFromConnection();
        return false;
    }
    if (!s.stmt) {
        setError(SQLITE_MISUSE, QStringLiteral("The statement is empty."));
        return false;
    }
    if (tail && QByteArray(tail).trimmed().replace(';', "").trimmed().size() > 0) {
        setError(SQLITE_MISUSE, QStringLiteral("Only one statement can be run at a time."));
        return false;
    }
    if (params.size() != sqlite3_bind_parameter_count(s.stmt)) {
        setError(SQLITE_RANGE, QStringLiteral("The statement takes %1 values, %2 were given.")
                                   .arg(sqlite3_bind_parameter_count(s.stmt))
                                   .arg(params.size()));
        return false;
    }
    for (int i = 0; i < params.size(); ++i) {
        if (bindValue(s.stmt, i + 1, params.at(i)) != SQLITE_OK) {
            setErrorFromConnection();
            return false;
        }
    }
    // A change waits in a transaction until Commit or Rollback.
    if (!sqlite3_stmt_readonly(s.stmt) && !beginIfNeeded())
        return false;

    const int columns = sqlite3_column_count(s.stmt);
    if (rows) {
        for (int c = 0; c < columns; ++c)
            rows->m_columns << QString::fromUtf8(sqlite3_column_name(s.stmt, c));
        // The rows can be written back when they all come from one table whose integer key is
        // among them.
        QString table;
        bool oneTable = columns > 0;
        for (int c = 0; c < columns && oneTable; ++c) {
            const char *t = sqlite3_column_table_name(s.stmt, c);
            const QString name = t ? QString::fromUtf8(t) : QString();
            if (name.isEmpty() || (!table.isEmpty() && name != table))
                oneTable = false;
            table = name;
        }
        if (oneTable) {
            rows->m_table = table;
            for (int c = 0; c < columns; ++c) {
                const char *origin = sqlite3_column_origin_name(s.stmt, c);
                rows->m_origins << (origin ? QString::fromUtf8(origin) : rows->m_columns.at(c));
            }
            const QByteArray tableUtf8 = table.toUtf8();
            for (int c = 0; c < columns; ++c) {
                const char *origin = sqlite3_column_origin_name(s.stmt, c);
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
    }
    for (;;) {
        const int rc = sqlite3_step(s.stmt);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW) {
            setErrorFromConnection();
            return false;
        }
        if (rows) {
            for (int c = 0; c < columns; ++c)
                rows->m_values.push_back(columnValue(s.stmt, c));
            ++rows->m_rowCount;
        }
    }
    return true;
}

void Database::SQLExecute(const QString &sql, const QVariantList &params)
{
    run(sql, params, nullptr);
}

std::unique_ptr<RecordSet> Database::SQLSelect(const QString &sql, const QVariantList &params)
{
    std::unique_ptr<RecordSet> rows(new RecordSet);
    rows->m_db = this;
    if (!run(sql, params, rows.get()))
        return nullptr;
    return rows;
}

void Database::InsertRecord(const QString &table, const DatabaseRecord &record)
{
    if (record.values().empty()) {
        run(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdentifier(table)), {}, nullptr);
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
        values, nullptr);
}

bool Database::updateRow(RecordSet &set)
{
    const QVariant *row = set.value(set.m_row, 0);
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
    if (!run(sql, values, nullptr))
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
