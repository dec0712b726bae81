#include "platform/SmallFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SmallFile {

bool Read(const QString &path, QByteArray &bytes)
{
    const QByteArray name = QFile::encodeName(path);
    // Opening some devices does something by itself, so only a regular file is opened at all.
    struct stat info {};
    if (::stat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    // Without O_NONBLOCK a pipe put at the name in the meantime would wait for a writer for ever;
    // fstat tells what was really opened.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= MaxSize;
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
        if (n < 0)
            ok = false;
        if (n <= 0)
            break;
        size += n;
    }
    ::close(fd);
    if (!ok || size > MaxSize)
        return false;
    buffer.truncate(size);
    bytes = buffer;
    return true;
}

} // namespace SmallFile
