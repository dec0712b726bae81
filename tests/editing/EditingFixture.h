/*
 * Gives the editing tests a fresh database, shorthands to write and read it, and a way to answer
 * message windows. The functions work on the shared Globals::DB, so openFreshDatabase has to run
 * before the others.
 */
#pragma once

#include "app/Globals.h"
#include "platform/Database.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QVariantMap>
#include <QtTest>

#include "EventTables.h"
#include "TestSupport.h"

// A new event database with the program's schema and its one category, as Globals::DB.
inline void openFreshDatabase()
{
    // Both statics last for the whole process: one directory, removed at exit, holds events1.db,
    // events2.db and so on, so no test meets the file of an earlier one.
    static QTemporaryDir dir;
    static int serial = 0;
    Globals::DB = std::make_unique<Database>();
    Globals::DB->setDatabaseFile(dir.filePath(QStringLiteral("events%1.db").arg(++serial)));
    // A failed QVERIFY returns from this helper alone; the calling test is marked as failed but
    // runs on.
    QVERIFY(Globals::DB->CreateDatabaseFile());
    QVERIFY2(createEventTables(*Globals::DB), qPrintable(Globals::DB->ErrorMessage()));
}

inline void execSql(const QString &sql, const QVariantList &params = {})
{
    Globals::DB->SQLExecute(sql, params);
    QVERIFY2(!Globals::DB->Error(), qPrintable(Globals::DB->ErrorMessage()));
    // Committed at once, so that other connections see the change and no write transaction stays
    // open into the test.
    Globals::DB->Commit();
}

// Every stored event, by ID.
inline QList<QVariantMap> storedEvents()
{
    QList<QVariantMap> events;
    auto rs = Globals::DB->SQLSelect(QStringLiteral("SELECT * FROM Dates ORDER BY ID"));
    // A failed read yields an empty list, just as an empty table does.
    if (!rs)
        return events;
    for (; !rs->Eof(); rs->MoveNext()) {
        QVariantMap row;
        for (const QString &column : rs->ColumnNames())
            row[column] = rs->Field(column).Value();
        events << row;
    }
    return events;
}

// Answers the next message window with its only button and keeps the text it showed.
struct MessageCatcher {
    // Grows over several calls of arm(), so a test can count the messages and look at the last.
    QStringList texts;
    void arm()
    {
        // Answers one window per call, so arm() is needed again before each further message. The
        // lambda holds this object's address, which must therefore outlive the window.
        TestSupport::answerNextModal([this](QWidget *modal) {
            QStringList parts;
            for (QLabel *label : modal->findChildren<QLabel *>())
                if (!label->text().isEmpty())
                    parts << label->text();
            texts << parts.join(QLatin1Char('\n'));
            const auto buttons = modal->findChildren<QAbstractButton *>();
            if (!buttons.isEmpty())
                buttons.first()->click();
        });
    }
};
