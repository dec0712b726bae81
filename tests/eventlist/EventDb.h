/*
 * Gives a test its own throwaway database. Constructing an EventDb creates a file in a temporary
 * directory and installs it as Globals::DB, which the static helpers use, so they need a live
 * instance.
 */
#pragma once

#include "EventTables.h"
#include "app/Globals.h"
#include "platform/Clock.h"
#include "platform/Date.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// A fresh event database in Globals::DB with the program's two tables and "Miscellaneous".
class EventDb {
public:
    EventDb()
    {
        Globals::DB = std::make_unique<Database>();
        Globals::DB->setDatabaseFile(m_dir.path() + QStringLiteral("/events.db"));
        Globals::DB->CreateDatabaseFile();
        createEventTables(*Globals::DB);
    }
    // Runs before m_dir is destroyed, so the database object goes before the directory holding its
    // file.
    ~EventDb() { Globals::DB.reset(); }

    static int add(const Date &date, const QString &description, const QString &list = QStringLiteral("Miscellaneous"),
                   const QString &notes = QString())
    {
        Globals::DB->SQLExecute(QStringLiteral("insert into Dates (TotalSecs, Description, Notes, List, Alert, "
                                               "WasAlerted) values (?, ?, ?, ?, -1, 0)"),
                                {date.TotalSeconds(), description, notes, list});
        Globals::DB->Commit();
        return static_cast<int>(Globals::DB->LastRowID());
    }

    static int count()
    {
        auto rs = Globals::DB->SQLSelect(QStringLiteral("SELECT count(*) FROM Dates"));
        // The first column is number 1, and -1 tells a failed query from an empty table.
        return rs ? rs->IdxField(1).IntegerValue() : -1;
    }

    // "Today" for the program, at three in the afternoon.
    static void setToday(int year, int month, int day)
    {
        // Stays in force after this object is gone, until Clock::setFixedNow(std::nullopt).
        Clock::setFixedNow(QDateTime(QDate(year, month, day), QTime(15, 0)));
    }

private:
    QTemporaryDir m_dir;
};
