#include "platform/Database.h"

#include "platform/SqliteStatement.h"

#include <QFileInfo>

#include <string>
#include <utility>

using sqlitedb::bindValue;
using sqlitedb::quoteIdentifier;
using sqlitedb::Statement;

namespace {

// One character of UTF-8 text, read as SQLite reads it (a malformed sequence is one character).
char32_t readUtf8(const unsigned char *&z, const unsigned char *end)
{
    char32_t c = *z++;
    if (c < 0xc0)
        return c;
    c &= c < 0xe0 ? 0x1f : c < 0xf0 ? 0x0f : c < 0xf8 ? 0x07 : c < 0xfc ? 0x03 : c < 0xfe ? 0x01 : 0x00;
    while (z < end && (*z & 0xc0) == 0x80)
        c = (c << 6) + (*z++ & 0x3f);
    if (c < 0x80 || (c & 0xfffff800) == 0xd800 || (c & 0xfffffffe) == 0xfffe)
        c = 0xfffd;
    return c;
}

// A value's text as characters (the text first, then its length, as SQLite asks).
std::u32string decodeUtf8(sqlite3_value *value)
{
    const unsigned char *z = sqlite3_value_text(value);
    const int bytes = sqlite3_value_bytes(value);
    std::u32string out;
    out.reserve(static_cast<size_t>(bytes));
    const unsigned char *end = z + bytes;
    while (z < end)
        out.push_back(readUtf8(z, end));
    return out;
}

// Upper and lower case are the same letter for ASCII only, as in SQLite's own LIKE.
bool sameCharacter(char32_t a, char32_t b)
{
    if (a == b)
        return true;
    if (a >= 0x80 || b >= 0x80)
        return false;
    auto lower = [](char32_t c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    return lower(a) == lower(b);
}

// Where in the text the pattern from p can first match: a plain ASCII letter or sign there can only
// be that byte (in either case), which is looked for at once, as SQLite's own LIKE does.
const unsigned char *skipTo(const unsigned char *text, const unsigned char *end, const std::u32string &pattern,
                            size_t p)
{
    if (p >= pattern.size() || pattern[p] >= 0x80 || pattern[p] == U'%' || pattern[p] == U'_')
        return text;
    const auto c = static_cast<unsigned char>(pattern[p]);
    const unsigned char other = c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
    while (text < end && *text != c && *text != other)
        ++text;
    return text;
}

// Whether the UTF-8 text matches pattern, "%" any run of characters and "_" any one: each "%" is
// tried from where the last one matched, so the time grows with the lengths, never exponentially.
bool likeMatches(const std::u32string &pattern, const unsigned char *text, const unsigned char *end)
{
    size_t p = 0;
    constexpr size_t none = std::u32string::npos;
    size_t star = none;
    const unsigned char *mark = text;
    while (text < end) {
        if (p < pattern.size() && pattern[p] == U'%') {
            star = p++;
            mark = text = skipTo(text, end, pattern, p);
            continue;
        }
        const unsigned char *next = text;
        const char32_t c = readUtf8(next, end);
        if (p < pattern.size() && (pattern[p] == U'_' || sameCharacter(pattern[p], c))) {
            ++p;
            text = next;
        } else if (star != none) {
            p = star + 1;
            readUtf8(mark, end);
            mark = text = skipTo(mark, end, pattern, p);
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == U'%')
        ++p;
    return p == pattern.size();
}

// like(pattern, text), the function behind "text LIKE pattern". SQLite's own refuses a pattern
// of more than 50,000 bytes (its built-in maximum, which sqlite3_limit cannot raise), and a search
// text can be longer than that. This one means the same for every length.
void likeFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return;
    if (sqlite3_value_type(argv[1]) == SQLITE_BLOB) {
        sqlite3_result_int(context, 0);
        return;
    }
    // The pattern is the same for every row of a query: decoded once.
    const auto *cached = static_cast<const std::u32string *>(sqlite3_get_auxdata(context, 0));
    std::u32string decoded;
    if (!cached)
        decoded = decodeUtf8(argv[0]);
    const std::u32string &pattern = cached ? *cached : decoded;
    const unsigned char *text = sqlite3_value_text(argv[1]);
    const int bytes = sqlite3_value_bytes(argv[1]);
    sqlite3_result_int(context, likeMatches(pattern, text, text + bytes));
    if (!cached)
        sqlite3_set_auxdata(context, 0, new std::u32string(std::move(decoded)),
                            [](void *p) { delete static_cast<std::u32string *>(p); });
}

} // namespace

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
        // A search of any length the field takes (see likeFunction).
        rc = sqlite3_create_function(m_db, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                     likeFunction, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) {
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
