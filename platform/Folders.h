#pragma once

#include <QString>

#include <functional>

// Where the program's files live on this system.
namespace Folders {

// The user's base folders by the XDG rules: the variable's path if it is absolute, otherwise (unset,
// empty or relative, which the rules call invalid) the usual folder under the home; the home is
// HOME, or the password database's when HOME is unset.
// The user's data folder (XDG_DATA_HOME, ~/.local/share): stands for the Application Support folder.
QString ApplicationData();
// The user's settings folder (XDG_CONFIG_HOME, ~/.config): stands for the Preferences folder.
QString Preferences();
// The user's cache folder (XDG_CACHE_HOME, ~/.cache).
QString Cache();
// The running executable's file name ("vemmit").
QString ExecutableName();
// The running executable's full path.
QString ExecutablePath();
// The pictures, sounds and help document: <folder of the executable>/../share/vemmit.
QString Resources();
// Full path of a file in the resources folder.
QString Resource(const QString &name);
// For tests: gives the path at which a resource file is looked for, in place of Resource's own.
void setResourceLookupForTests(std::function<QString(const QString &name)> lookup);

// Asks for the folder to exist; 0 if it does (made now or before), an errno-like code if not.
int CreateAsFolder(const QString &path);

} // namespace Folders
