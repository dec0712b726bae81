#pragma once

#include "platform/Database.h"

#include <QColor>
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

// Messages. Each waits until the user has answered; every text shows as plain text.
// A yes-or-no question: true only if "Yes" was pressed.
bool AskUser(const QString &message);
// A note, or an error, in the sheet.
void InfoMsg(const QString &message);
void ErrorMsg(const QString &message);
// The movable modal error window (needs no parent window).
void ErrorBox(const QString &message);
// "Database error: " + code, a line end and the message of DB's last error; if asked, the
// pending changes are rolled back first, so none is pending while the box waits for "OK".
void DisplayDatabaseError(bool rollback);
// The alert window for one due event; empty notes show as "None.".
void EventBox(const QString &description, const QString &notes);

// "major.minor", the minor with at least two digits ("1.05").
QString GetVersionStr();
// Opens the user manual (help.pdf) in the PDF viewer, or says why not.
void DoHelp();
// The colour of a theme brush (56/57: the list's row colours); black without a theme. The last
// brush looked up is remembered, so repeated calls for one brush cost nothing.
QColor GetThemeColor(int brush);

// Plays the alert sound of that name (without ".aiff") from the resources, at the volume (0 to
// 100) or, for -1, at the output's own; beeps if there is no such sound. Returns at once.
void PlaySound(const QString &name, int volume);
// Puts the count on the application's icon as a badge, or the plain icon back if the preference
// Badge is not True.
void ShowBadge(int count);

} // namespace Globals
