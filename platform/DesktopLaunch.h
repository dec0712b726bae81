#pragma once

#include <QString>
#include <QStringList>

// Opening a file with the desktop's preferred application for its type, without a shell.
namespace DesktopLaunch {

// The desktop entry file (full path) of the default application for a MIME type, as
// `xdg-mime query default` names it; "" if there is none.
QString DefaultEntryFor(const QString &mimeType);

// The program and arguments of an entry's Exec line for one file, as desktop entries
// define it: quoting undone, %f/%F the path, %u/%U its file URL, %c the Name, %k the entry,
// %% a percent sign, other field codes dropped; with no file code the path is appended.
// Empty if the line cannot be parsed.
QStringList ExecArguments(const QString &exec, const QString &file, const QString &name, const QString &entryPath);

// Starts the entry's program with the file; false if the entry has no usable Exec line or
// the program could not be started.
bool LaunchEntry(const QString &entryPath, const QString &file);

} // namespace DesktopLaunch
