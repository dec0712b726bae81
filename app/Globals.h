#pragma once

#include "platform/Database.h"

#include <QString>

#include <memory>

// State and helpers that several windows share.
namespace Globals {

// The one open event database; null until App::OpenDatabase has made it.
extern std::unique_ptr<Database> DB;
// The ID of the event the add/edit window works on; -1 for a new event.
extern int EditRecNo;
// The category list may have been changed in the category manager.
extern bool CatsWereChanged;

// Sets the values the program starts with (before the application object exists).
void Init();

// The movable modal error window.
void ErrorBox(const QString &message);
// "Database error: " + code, a line end and the message of DB's last error; then, if asked,
// a rollback (after the user has pressed "OK").
void DisplayDatabaseError(bool rollback);

}  // namespace Globals
