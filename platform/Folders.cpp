#include "platform/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Folders {

namespace {

// The user's home folder: HOME, or where the password database puts it when HOME is not set (a
// start from a service or a bare environment), never the root folder or the start folder.
QString home()
{
    const QString fromEnvironment = qEnvironmentVariable("HOME");
    if (!fromEnvironment.isEmpty())
        return QDir::cleanPath(fromEnvironment);
    if (const passwd *user = ::getpwuid(::getuid()); user && user->pw_dir && *user->pw_dir)
        return QDir::cleanPath(QFile::decodeName(user->pw_dir));
    return QDir::rootPath();
}

// One of the user's base folders: the variable's path, or the usual one under the home when it
// is unset, empty or relative. A relative path is not valid there and is ignored, never taken from
// the folder the program happened to be started in.
QString baseFolder(const char *variable, const char *underHome)
{
    const QString value = qEnvironmentVariable(variable);
    if (QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return home() + QLatin1Char('/') + QLatin1String(underHome);
}

} // namespace

QString ApplicationData()
{
    return baseFolder("XDG_DATA_HOME", ".local/share");
}

QString Preferences()
{
    return baseFolder("XDG_CONFIG_HOME", ".config");
}

QString Cache()
{
    return baseFolder("XDG_CACHE_HOME", ".cache");
}

QString ExecutablePath()
{
    return QCoreApplication::applicationFilePath();
}

QString ExecutableName()
{
    return QFileInfo(ExecutablePath()).fileName();
}

QString Resources()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/vemmit"));
}

namespace {

std::function<QString(const QString &)> &resourceLookup()
{
    static std::function<QString(const QString &)> lookup;
    return lookup;
}

} // namespace

void setResourceLookupForTests(std::function<QString(const QString &name)> lookup)
{
    resourceLookup() = std::move(lookup);
}

QString Resource(const QString &name)
{
    if (resourceLookup())
        return resourceLookup()(name);
    return Resources() + QLatin1Char('/') + name;
}

int CreateAsFolder(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return 0;
    if (info.exists())
        return EEXIST;
    // mkpath makes missing parents too (a fresh XDG data home may not exist yet).
    if (QDir().mkpath(path))
        return 0;
    const QByteArray local = QFile::encodeName(path);
    if (::mkdir(local.constData(), 0755) == 0)
        return 0;
    return errno ? errno : EACCES;
}

} // namespace Folders
