#pragma once

#include <QString>

// The current user's login items: programs the desktop starts when the user logs in. Each
// program is one XDG autostart entry, "<executable name>.desktop" in the autostart folder of the
// user's settings folder, so adding a program again replaces its entry. The entry is the
// program's own file at that path: a link found there is replaced or removed, and what it leads
// to is never changed.
class LoginItems {
public:
    // Makes the program at `executablePath` start at login, listed under `name` in the desktop's
    // start-up settings. The entry is written whole over the one there, never removed first, so
    // a failure or a crash leaves the old entry or the new one. True if the entry was written and
    // synced to the disk; if not, `reason` (if given) holds the system's words for why.
    bool AddFile(const QString &executablePath, const QString &name, QString *reason = nullptr);
    // Takes the program out of the login items; a program that is not in them is no error.
    // True if no entry for it is left; if one is, `reason` (if given) says why.
    bool RemoveFile(const QString &executablePath, QString *reason = nullptr);
    // Removes what a write of the entry cut short left in the autostart folder: the entry's own
    // temporary files, nothing else.
    static void RemoveLeftovers(const QString &executablePath);

    // Where the entry for that program lives.
    static QString EntryPath(const QString &executablePath);
    // The Exec value that runs the program with no arguments: the path as one quoted argument,
    // escaped for the Exec key and then for a desktop entry string.
    static QString ExecValue(const QString &executablePath);
};
