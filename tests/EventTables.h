#pragma once

// The program's event tables, for the tests and benchmarks that need a database of its format.
// tst_App keeps its own copy of the schema on purpose: it checks the one the program makes.
#include "platform/Database.h"

#include <QString>

// Creates the two tables and the one category, "Miscellaneous" with ID 1, in the open `db` and
// commits. False, with db's Error and ErrorMessage set, if a statement fails.
inline bool createEventTables(Database &db)
{
    for (const char *sql : {"create table Dates (TotalSecs Double, Description varchar, Notes varchar, List varchar, "
                            "Alert integer, WasAlerted boolean, ID integer NOT NULL PRIMARY KEY)",
                            "create table List (Name varchar, ID integer NOT NULL PRIMARY KEY)",
                            "insert into List (Name, ID) values ('Miscellaneous', 1)"}) {
        db.SQLExecute(QString::fromLatin1(sql));
        if (db.Error())
            return false;
    }
    db.Commit();
    return !db.Error();
}
