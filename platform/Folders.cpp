#include "platform/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>

namespace Folders {

QString ApplicationData()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString Preferences()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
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
