#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Files that change whole or not at all. A new version is written beside the old one under a
// temporary name, synced, and only then renamed over it, so a full disk, a failed write or a
// crash at any moment leaves either the old file exactly as it was or the new one complete.
namespace SafeFile {

// Makes `path` hold exactly `bytes`; false, with the file as it was and no temporary file left
// behind, if any step fails, and then `reason` (if given) holds the system's words for why.
bool Write(const QString &path, const QByteArray &bytes, QString *reason = nullptr);

// Removes what a Write of `path` cut short (a kill between writing and renaming) left beside
// it: its temporary files, and nothing else. Write names them ".<file name>.vemmit-tmp-" and
// six letters or digits, hidden and marked as this program's, a name no person gives a file;
// the user's own files beside it ("vemmit.prefs.backup", "vemmit.prefs.ABC123") stay.
void RemoveLeftovers(const QString &path);

// The system's words for an error number ("No space left on device").
QString ErrorText(int error);

// Gives a finished file its real name, never replacing a file already there; false if it
// could not (the file keeps its old name).
bool Rename(const QString &from, const QString &to);

// The steps at which a change can fail or be cut short.
enum class Step { Create, Write, Sync, Rename };

// For tests: called before each step with the path that step makes or renames to. Returning
// false makes the step fail as a full disk would (ENOSPC).
void setStepHookForTests(std::function<bool(Step step, const QString &path)> hook);

} // namespace SafeFile
