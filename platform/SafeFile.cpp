#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// A link (a settings file kept with the user's other dotfiles) stays a link: its file changes.
QString targetOf(const QString &path)
{
    const QFileInfo info(path);
    return info.isSymLink() ? info.symLinkTarget() : path;
}

bool allowed(Step step, const QString &path)
{
    return !stepHook() || stepHook()(step, path);
}

// The folder's own entry must reach the disk too, or a crash could lose the new name.
void syncFolder(const QString &path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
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

} // namespace

void setStepHookForTests(std::function<bool(Step, const QString &)> hook)
{
    stepHook() = std::move(hook);
}

QString ErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool Write(const QString &path, const QByteArray &bytes, QString *reason)
{
    const QFileInfo targetInfo(targetOf(path));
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
    struct stat old {};
    if (::stat(target.constData(), &old) == 0) {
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
    syncFolder(path);
    return true;
}

void RemoveLeftovers(const QString &path)
{
    const QFileInfo target(targetOf(path));
    const QDir folder = target.absoluteDir();
    const QRegularExpression temporary(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(temporaryPrefix(target)) + QStringLiteral("[A-Za-z0-9]{6}")));
    // Write makes plain files only; a link of that name is not its own.
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        if (temporary.match(name).hasMatch())
            QFile::remove(folder.filePath(name));
    }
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
