#pragma once

#include <QStringList>

class Database;

// What a read of table List gave: the category names in the order the database returns them.
struct CategoryRead {
    bool opened = false; // the query gave a record set
    bool whole = false;  // and its rows were read to the end without an error
    QStringList names;   // the names read, also those of a read that broke off
};

// Reads every category name. It reports nothing: each caller says what a failed read means to it.
CategoryRead ReadCategories(Database &db);
