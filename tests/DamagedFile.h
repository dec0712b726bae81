#pragma once

// A database file of the program's format with one page damaged, as a failing disk or a
// half-written copy leaves it.
#include "platform/Database.h"

#include <QFile>
#include <QString>

// Adds `count` events, one a day, to the open `db` and commits; false with db's error set.
inline bool addManyEvents(Database &db, int count)
{
    db.SQLExecute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                 "INSERT INTO Dates (TotalSecs, Description, Notes, List, Alert, WasAlerted) "
                                 "SELECT 3900000000 + i * 86400, 'event ' || i, 'notes ' || i, 'Miscellaneous', -1, 0 "
                                 "FROM n"),
                  {count});
    if (db.Error())
        return false;
    db.Commit();
    return !db.Error();
}

// Overwrites one page of the closed database file with bytes that no page holds: `fromEnd` 0
// is the last page, 1 the one before it. False if the file has no such page.
inline bool damagePage(const QString &path, int fromEnd)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    // The page size is the big-endian 16-bit number at byte 16 of the header.
    const QByteArray header = file.read(18);
    if (header.size() < 18)
        return false;
    const qint64 pageSize = (quint8(header[16]) << 8) | quint8(header[17]);
    const qint64 offset = file.size() - (fromEnd + 1) * pageSize;
    // Pages 1 to 3 hold the schema and the two tables' roots.
    if (offset < 3 * pageSize || !file.seek(offset))
        return false;
    return file.write(QByteArray(pageSize, 'x')) == pageSize;
}
