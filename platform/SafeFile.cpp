#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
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

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        left -= n;
    }
    return true;
}

} // namespace

void setStepHookForTests(std::function<bool(Step, const QString &)> hook)
{
    stepHook() = std::move(hook);
}

bool Write(const QString &path, const QByteArray &bytes)
{
    const QByteArray target = QFile::encodeName(targetOf(path));
    // mkostemp puts six letters or digits in place of the X.
    QByteArray temporary = target + ".XXXXXX";
    if (!allowed(Step::Create, path))
        return false;
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    // The new version keeps the old one's permissions; a first version gets the usual ones.
    struct stat old {};
    if (::stat(target.constData(), &old) == 0) {
        ::fchmod(fd, old.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    bool ok = allowed(Step::Write, path) && writeAll(fd, bytes);
    // Written is not yet stored: only a successful sync and close say the bytes are on disk.
    ok = ok && allowed(Step::Sync, path) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && allowed(Step::Rename, path) && ::rename(temporary.constData(), target.constData()) == 0;
    if (!ok) {
        ::unlink(temporary.constData());
        return false;
    }
    syncFolder(path);
    return true;
}

void RemoveLeftovers(const QString &path)
{
    const QFileInfo target(targetOf(path));
    const QDir folder = target.absoluteDir();
    // The names Write gives its temporary files.
    const QRegularExpression temporary(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(target.fileName()) + QStringLiteral("\\.[A-Za-z0-9]{6}")));
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden)) {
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
