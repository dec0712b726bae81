#include "platform/SmallFile.h"

#include "platform/SafeFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SmallFile {

bool Read(const QString &path, QByteArray &bytes, QString *reason)
{
    const auto fail = [reason](const QString &why) {
        if (reason)
            *reason = why;
        return false;
    };
    const auto failWithErrno = [&fail]() { return fail(SafeFile::ErrorText(errno)); };
    const QString notRegular = QStringLiteral("Not a regular file");

    const QByteArray name = QFile::encodeName(path);
    // Opening some devices does something by itself, so only a regular file is opened at all.
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
        return failWithErrno();
    if (!S_ISREG(info.st_mode))
        return fail(notRegular);
    // Without O_NONBLOCK a pipe put at the name in the meantime would wait for a writer for ever;
    // fstat tells what was really opened.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return failWithErrno();
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(notRegular);
    }
    bool ok = info.st_size <= MaxSize;
    int readError = 0;
    // Room for what the file holds now and one byte more, so that a file growing while it is read
    // is still seen to pass the limit.
    QByteArray buffer(std::min<qint64>(info.st_size, MaxSize) + 1, Qt::Uninitialized);
    qsizetype size = 0;
    while (ok) {
        if (size == buffer.size()) {
            if (size > MaxSize)
                break;
            buffer.resize(std::min<qint64>(2 * size, MaxSize + 1));
        }
        const ssize_t n = ::read(fd, buffer.data() + size, static_cast<size_t>(buffer.size() - size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            readError = errno;
            ok = false;
        }
        if (n <= 0)
            break;
        size += n;
    }
    ::close(fd);
    if (readError != 0) {
        errno = readError;
        return failWithErrno();
    }
    if (!ok || size > MaxSize)
        return fail(QStringLiteral("Larger than %1 bytes").arg(MaxSize));
    buffer.truncate(size);
    bytes = buffer;
    return true;
}

} // namespace SmallFile
