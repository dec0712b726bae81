/*
 * Creates the file and its tables, adds categories, then inserts the events and commits once after
 * the loop.
 */
#pragma once

// A database file in the program's format holding the given number of events, spread over
// 55 years around today with five categories; the same events every time.
#include "EventTables.h"
#include "platform/Database.h"
#include "platform/Date.h"

#include <QString>
#include <QStringList>

#include <random>

inline void makeEventDatabase(const QString &path, int events)
{
    Database db;
    db.setDatabaseFile(path);
    db.CreateDatabaseFile();
    createEventTables(db);
    const QStringList categories{"Miscellaneous", "Birthdays", "Work", "Travel", "Bills"};
    // Index 0, "Miscellaneous", is not inserted here, although the events below may use it.
    for (const QString &c : categories.sliced(1))
        db.SQLExecute(QStringLiteral("insert into List (Name) values (?)"), {c});
    const QStringList words{"meeting", "birthday", "dentist", "holiday",  "renewal",     "payment",
                            "launch",  "visit",    "concert", "deadline", "anniversary", "exam"};
    // The fixed seed and the fixed date make runs repeatable; adding or removing a draw changes
    // the values that follow.
    std::mt19937 random(42);
    const double today = Date::FromFields(2026, 12, 17).TotalSeconds();
    for (int i = 0; i < events; ++i) {
        // The day offset runs from -10000 to 9999: a remainder of 0 lands 10000 days before the
        // base date, 19999 lands 9999 days after it.
        const double secs = today + 86400.0 * static_cast<int>(random() % 20000) - 86400.0 * 10000;
        // The trailing index keeps descriptions distinct when the same two words are drawn again.
        const QString description = words[static_cast<int>(random() % words.size())] + QLatin1Char(' ') +
                                    words[static_cast<int>(random() % words.size())] + QLatin1Char(' ') +
                                    QString::number(i);
        db.SQLExecute(QStringLiteral("insert into Dates (TotalSecs, Description, Notes, List, Alert, WasAlerted) "
                                     "values (?, ?, ?, ?, -1, 0)"),
                      {secs, description, QStringLiteral("Notes for ") + description,
                       categories[static_cast<int>(random() % categories.size())]});
    }
    db.Commit();
    db.Close();
}
