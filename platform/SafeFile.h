#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Files that change whole or not at all. A new version is written beside the old one under a
// temporary name, synced, and only then renamed over it, so a full disk, a failed write or a
// crash at any moment leaves either the old file exactly as it was or the new one complete.
namespace SafeFile {

// What a link standing at the path means to the file's owner. Follow: the link is the user's way
// of keeping the file elsewhere (a settings file among the user's dotfiles), so the file it
// leads to changes and the link stays. Replace: the path is the program's own file, and a link
// there is replaced by it, the link's target left as it is (an entry the desktop reads from
// that one place).
enum class Link { Follow, Replace };

// Makes `path` hold exactly `bytes`; false, with the file as it was and no temporary file left
// behind, if any step fails, and then `reason` (if given) holds the system's words for why. Only
// a failed sync of the folder comes after the new file has its name: it is false too, as the
// new name may not survive a crash.
bool Write(const QString &path, const QByteArray &bytes, Link link, QString *reason = nullptr);

// Removes what a Write of `path` cut short (a kill between writing and renaming) left beside
// it: its temporary files, and nothing else. Write names them ".<file name>.vemmit-tmp-" and
// six letters or digits, hidden and marked as this program's, a name no person gives a file;
// the user's own files beside it ("vemmit.prefs.backup", "vemmit.prefs.ABC123") stay. A database
// engine's journal beside such a file, its name plus "-journal", "-wal" or "-shm", goes with it.
// `link` is the one the Writes of that path are given.
void RemoveLeftovers(const QString &path, Link link);

// A name no file has yet, for a new file that takes the name `path` once whole (a database being
// set up): beside it, hidden and marked as the program's as Write's temporary files are, so that
// RemoveLeftovers finds what a crash left. The file itself is the caller's to make.
QString TemporaryPath(const QString &path);

// The system's words for an error number ("No space left on device").
QString ErrorText(int error);

// Gives a finished file its real name, never replacing a file already there; false if it
// could not (the file keeps its old name).
bool Rename(const QString &from, const QString &to);

// The steps at which a change can fail or be cut short: FolderSync comes after the rename.
enum class Step { Create, Write, Sync, Rename, FolderSync };

// For tests: called before each step with the path that step makes or renames to. Returning
// false makes the step fail as a full disk would (ENOSPC).
void setStepHookForTests(std::function<bool(Step step, const QString &path)> hook);

} // namespace SafeFile
