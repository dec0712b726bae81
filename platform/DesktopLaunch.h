#pragma once

#include <QString>

// Opening a file with the desktop's applications, found and started by the freedesktop rules
// (default lists, desktop-specific lists, Exec field codes and quoting) without a shell.
namespace DesktopLaunch {

// The desktop entry file (full path) of the default application for a MIME type: the one the
// default lists name or, with none named, the first application whose entry lists the type
// (the user's applications folder before the system's); "" if there is none.
QString DefaultEntryFor(const QString &mimeType);

// Starts the entry's application with the file; false if the entry cannot be read or its
// program could not be started.
bool LaunchEntry(const QString &entryPath, const QString &file);

// Opens the file with the default application for its type; false if there is none or it could
// not be started.
bool LaunchDefault(const QString &file);

} // namespace DesktopLaunch
