#pragma once

#include <QList>
#include <QString>

#include <utility>

// The preferences file: one "key=value" line a setting, read and rewritten whole on every call.
// Nothing here shows a failure: a missing file or key reads as "", a failed store changes nothing
// and only tells its caller, which says so where the user asked for the change (or, for the
// first-run values, once at launch).
namespace SupPrefs {

// Full path of the preferences file if it exists, else "".
QString PrefFileName();
// The value of the first line whose key matches, "" if none.
QString GetPref(const QString &key);
// Makes the file hold the value for the key, keeping every other line and the order. False if
// it could not, with the file as it was and the system's words for why in `reason` (if given).
bool PutPref(const QString &key, const QString &value, QString *reason = nullptr);
// Stores several keys in one rewrite of the file: all of them or, if it fails, none.
bool PutPrefs(const QList<std::pair<QString, QString>> &pairs, QString *reason = nullptr);
// Removes what a store cut short (a kill between its write and its rename) left beside the file.
void RemoveLeftovers();
// Values that reads give for the rest of the run whenever the file cannot be read: the first-run
// values a launch could not store, so that the run still has them. Stores still go to the file.
// An empty list forgets them.
void UseForThisRun(const QList<std::pair<QString, QString>> &pairs);

// The file's path whether or not it exists (the executable's name without ".EXE", ".exe" and
// ".Debug", plus ".prefs", in the folder "Quembravolt" of the settings folder).
QString PrefFilePath();
// The file name worked out from an executable's name.
QString PrefFileNameFor(const QString &executableName);

} // namespace SupPrefs
