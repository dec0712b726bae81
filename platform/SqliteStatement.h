#pragma once

// The SQLite side of Database and RecordSet; only platform/ includes this header.

#include <QString>
#include <QVariant>

#include <sqlite3.h>

namespace sqlitedb {

// Frees a statement however the function that prepared it returns.
struct Statement {
    sqlite3_stmt *stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

// The error code of a call on a record set with no row to work on.
constexpr int kNoRecordError = SQLITE_MISUSE;

QString quoteIdentifier(const QString &name);
int bindValue(sqlite3_stmt *stmt, int index, const QVariant &value);
// One column of the statement's current row.
QVariant columnValue(sqlite3_stmt *stmt, int column);

} // namespace sqlitedb
