#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SafeFile {

namespace {

std::function<bool(Step, const QString &)> &stepHook()
{
    static std::function<bool(Step, const QString &)> hook;
    return hook;
}

// The file that a change of `path` changes: where a followed link leads, else the path itself.
QString targetOf(const QString &path, Link link)
{
    const QFileInfo info(path);
    return link == Link::Follow && info.isSymLink() ? info.symLinkTarget() : path;
}

bool allowed(Step step, const QString &path)
{
    return !stepHook() || stepHook()(step, path);
}

// The folder's own entry must reach the disk too, or a crash could lose the new name. 0, or the
// error that kept it from the disk.
int syncFolder(const QString &path)
{
    if (!allowed(Step::FolderSync, path))
        return EIO;
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // A file system that has no such sync for folders keeps nothing back by it.
    const int error = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    ::close(fd);
    return error;
}

// 0, or the error that stopped the write.
int writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        // Nothing written and no error: the device has no room left.
        if (n == 0)
            return ENOSPC;
        data += n;
        left -= n;
    }
    return 0;
}

// The start of a temporary file's name: hidden, and marked as this program's, so that the
// removal of leftovers can never take a file of the user's.
QString temporaryPrefix(const QFileInfo &target)
{
    return QLatin1Char('.') + target.fileName() + QStringLiteral(".vemmit-tmp-");
}

// The letters or digits that make a temporary name unique, as mkostemp puts them.
const QString kUniqueLetters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");

} // namespace

void setStepHookForTests(std::function<bool(Step, const QString &)> hook)
{
    stepHook() = std::move(hook);
}

QString ErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool Write(const QString &path, const QByteArray &bytes, Link link, QString *reason)
{
    const QFileInfo targetInfo(targetOf(path, link));
    const QByteArray target = QFile::encodeName(targetInfo.filePath());
    // mkostemp puts six letters or digits in place of the X.
    QByteArray temporary = QFile::encodeName(targetInfo.dir().filePath(temporaryPrefix(targetInfo))) + "XXXXXX";
    const auto failed = [reason](int error) {
        if (reason)
            *reason = ErrorText(error);
        return false;
    };
    if (!allowed(Step::Create, path))
        return failed(ENOSPC);
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return failed(errno);
    // The new version keeps the old one's permissions; a first version gets the usual ones.
    // A link that is replaced lends the new file nothing of what it leads to.
    struct stat old {};
    if ((link == Link::Follow ? ::stat(target.constData(), &old) : ::lstat(target.constData(), &old)) == 0 &&
        S_ISREG(old.st_mode)) {
        ::fchmod(fd, old.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    int error = allowed(Step::Write, path) ? writeAll(fd, bytes) : ENOSPC;
    // Written is not yet stored: only a successful sync and close say the bytes are on disk.
    if (!error)
        error = !allowed(Step::Sync, path) ? ENOSPC : ::fsync(fd) == 0 ? 0 : errno;
    if (::close(fd) != 0 && !error)
        error = errno;
    if (!error)
        error = !allowed(Step::Rename, path)                               ? ENOSPC
                : ::rename(temporary.constData(), target.constData()) == 0 ? 0
                                                                           : errno;
    if (error) {
        ::unlink(temporary.constData());
        return failed(error);
    }
    error = syncFolder(targetInfo.filePath());
    return error ? failed(error) : true;
}

void RemoveLeftovers(const QString &path, Link link)
{
    const QFileInfo target(targetOf(path, link));
    const QDir folder = target.absoluteDir();
    // A database made under a temporary name keeps its journal beside it, named after it.
    const QRegularExpression temporary(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(temporaryPrefix(target)) + QStringLiteral("[A-Za-z0-9]{6}(-journal|-wal|-shm)?")));
    // Only plain files are made under those names; a link of that name is not the program's.
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        if (temporary.match(name).hasMatch())
            QFile::remove(folder.filePath(name));
    }
}

QString TemporaryPath(const QString &path)
{
    const QFileInfo target(path);
    const QString prefix = target.dir().filePath(temporaryPrefix(target));
    QString candidate;
    do {
        QString unique;
        for (int i = 0; i < 6; ++i)
            unique += kUniqueLetters.at(QRandomGenerator::global()->bounded(int(kUniqueLetters.size())));
        candidate = prefix + unique;
    } while (QFileInfo(candidate).exists() || QFileInfo(candidate).isSymLink());
    return candidate;
}

bool Rename(const QString &from, const QString &to)
{
    if (!allowed(Step::Rename, to))
        return false;
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL && errno != ENOSYS)
            return false;
        // A file system without that kind of rename: a hard link refuses an existing name too.
        if (::link(source.constData(), target.constData()) != 0)
            return false;
        ::unlink(source.constData());
    }
    syncFolder(to);
    return true;
}

} // namespace SafeFile
