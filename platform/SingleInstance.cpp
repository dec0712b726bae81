#include "platform/SingleInstance.h"

#include "platform/Folders.h"
#include "platform/SafeFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// Plain local sockets rather than a network library: the program would load that library and
// the ones it needs (Kerberos, proxy lookup) at every start for this one message.

namespace {

// A folder we may trust: ours, not a link, no access for anyone else.
bool isPrivateFolder(const QString &path)
{
    struct stat st {};
    const QByteArray local = QFile::encodeName(path);
    if (::lstat(local.constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

bool peerIsSameUser(int descriptor)
{
    struct ucred cred {};
    socklen_t len = sizeof(cred);
    if (::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    return cred.uid == ::geteuid();
}

// The socket's address; false if the path does not fit in one.
bool socketAddress(const QString &path, sockaddr_un &address)
{
    const QByteArray local = QFile::encodeName(path);
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    if (local.isEmpty() || local.size() >= static_cast<qsizetype>(sizeof(address.sun_path)))
        return false;
    std::memcpy(address.sun_path, local.constData(), static_cast<size_t>(local.size()));
    return true;
}

// Waits up to `ms` for the descriptor to be ready for `events`.
bool waitFor(int descriptor, short events, int ms)
{
    pollfd p{descriptor, events, 0};
    int rc = 0;
    do
        rc = ::poll(&p, 1, ms);
    while (rc < 0 && errno == EINTR);
    return rc > 0;
}

// The socket path the holder wrote into the lock file; empty if it wrote none, or is still writing
// it (the line end comes last).
QString recordedSocketPath(int lock)
{
    char buffer[4096];
    const ssize_t n = ::pread(lock, buffer, sizeof buffer, 0);
    if (n <= 0)
        return {};
    const QByteArray text(buffer, n);
    const qsizetype end = text.indexOf('\n');
    if (end <= 0)
        return {};
    return QFile::decodeName(text.left(end));
}

// Sends the reopen message to the copy listening at `path`; true once that copy has it. A copy
// that does not take the connection (its queue full while it is stopped, say) or does not answer
// by the deadline has not heard it: nothing here waits past the deadline.
bool sendReopen(const QString &path, const QDeadlineTimer &deadline)
{
    sockaddr_un address;
    if (!socketAddress(path, address))
        return false;
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s < 0)
        return false;
    if (::connect(s, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(s);
        return false;
    }
    // A few bytes into a fresh connection's empty buffer.
    const QByteArray message = SingleInstance::reopenMessage();
    static_cast<void>(::send(s, message.constData(), static_cast<size_t>(message.size()), MSG_NOSIGNAL));
    // The first copy has the message only once it hangs up: a copy that is stuck, or a socket
    // that nobody will accept from, does not count as an answer.
    char byte = 0;
    bool answered = false;
    while (!answered && waitFor(s, POLLIN, static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0)))) {
        const ssize_t n = ::recv(s, &byte, 1, 0);
        answered = n == 0;
        if (n < 0 && errno != EINTR && errno != EAGAIN)
            break;
    }
    ::close(s);
    return answered;
}

// One peer of the listening copy: heard out, then closed.
class Peer : public QObject {
public:
    Peer(int descriptor, QObject *parent, std::function<void()> reopen)
        : QObject(parent), m_descriptor(descriptor), m_reopen(std::move(reopen))
    {
        m_notifier = new QSocketNotifier(m_descriptor, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] { read(); });
        // A peer that says nothing useful is dropped after a short while.
        QTimer::singleShot(3000, this, [this] { deleteLater(); });
    }
    ~Peer() override { ::close(m_descriptor); }

private:
    void read()
    {
        const QByteArray expected = SingleInstance::reopenMessage();
        char buffer[64];
        const ssize_t n = ::recv(m_descriptor, buffer, sizeof buffer, 0);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        if (n > 0 && m_got.size() <= expected.size())
            m_got.append(buffer, std::min<qsizetype>(n, expected.size() + 1 - m_got.size()));
        if (n > 0 && m_got.size() < expected.size())
            return;
        // Enough to judge (or the peer hung up): hang up at once, then act on exactly the message.
        const bool reopen = m_got == expected;
        ::shutdown(m_descriptor, SHUT_RDWR);
        m_notifier->setEnabled(false);
        deleteLater();
        if (reopen)
            m_reopen();
    }

    int m_descriptor;
    QSocketNotifier *m_notifier = nullptr;
    std::function<void()> m_reopen;
    QByteArray m_got;
};

} // namespace

SingleInstance::SingleInstance(const QString &guardedFolder, QObject *parent)
    : QObject(parent), m_guardedFolder(guardedFolder)
{
}

SingleInstance::~SingleInstance()
{
    if (m_listener >= 0)
        ::close(m_listener);
    if (m_lock >= 0)
        ::close(m_lock);
}

QByteArray SingleInstance::reopenMessage()
{
    return QByteArrayLiteral("reopen\n");
}

QString SingleInstance::lockPath() const
{
    return m_guardedFolder + QStringLiteral("/.vemmit.lock");
}

QString SingleInstance::socketFolder()
{
    // Another user's runtime folder (`su` keeps the caller's) or one open to others is not used:
    // anyone could take the names in it first. Nor is the shared temporary folder: the user's own
    // cache folder stands in.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString base = QDir::isAbsolutePath(runtime) && isPrivateFolder(runtime) ? runtime : Folders::Cache();
    return base + QStringLiteral("/vemmit-") + QString::number(::geteuid());
}

QString SingleInstance::socketPath() const
{
    // One socket per guarded folder: copies guarding other data run beside this one.
    const QByteArray folder = QFile::encodeName(QFileInfo(m_guardedFolder).canonicalFilePath());
    return socketFolder() + QStringLiteral("/instance-") +
           QString::fromLatin1(QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(16));
}

bool SingleInstance::askHolderToReopen(const QDeadlineTimer &deadline) const
{
    // Where the holder said it listens; a holder that said nothing listens where this process
    // would. Only a socket in a folder we trust is spoken to.
    QString path = recordedSocketPath(m_lock);
    if (path.isEmpty())
        path = socketPath();
    return isPrivateFolder(QFileInfo(path).path()) && sendReopen(path, deadline);
}

bool SingleInstance::listen()
{
    sockaddr_un address;
    if (!socketAddress(socketPath(), address))
        return false;
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s < 0)
        return false;
    if (::bind(s, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
        ::chmod(address.sun_path, 0600) != 0 || ::listen(s, 8) != 0) {
        ::close(s);
        return false;
    }
    m_listener = s;
    m_notifier = new QSocketNotifier(m_listener, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SingleInstance::onNewConnection);
    return true;
}

bool SingleInstance::claim()
{
    // A first start makes the data folder here; one that cannot be made leaves nothing to guard,
    // and opening the data says why.
    if (Folders::CreateAsFolder(m_guardedFolder) != 0)
        return true;
    const QByteArray lock = QFile::encodeName(lockPath());
    m_lock = ::open(lock.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (m_lock < 0) {
        // A folder the user may only read still takes a lock on a file that is there.
        const int error = errno;
        if (error == EACCES || error == EROFS)
            m_lock = ::open(lock.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (m_lock < 0) {
            m_lockFailed = true;
            m_lockError = SafeFile::ErrorText(error);
            return false;
        }
    }

    // The holder may be starting (its socket not made yet) or busy for a moment: ask again for a
    // short while before giving up on it.
    const QDeadlineTimer deadline(3000);
    for (;;) {
        if (::flock(m_lock, LOCK_EX | LOCK_NB) == 0)
            break;
        if (errno != EWOULDBLOCK && errno != EINTR) {
            m_lockFailed = true;
            m_lockError = SafeFile::ErrorText(errno);
            return false;
        }
        if (askHolderToReopen(deadline)) {
            m_otherAnswered = true;
            return false;
        }
        if (deadline.hasExpired())
            return false;
        ::usleep(20000);
    }

    // Ours: the private folder is made here, 0700, and a socket left by a copy that ended goes.
    const QString folder = socketFolder();
    QDir().mkpath(QFileInfo(folder).absolutePath());
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    if (isPrivateFolder(folder)) {
        const QByteArray socket = QFile::encodeName(socketPath());
        struct stat st {};
        if (::lstat(socket.constData(), &st) == 0 && S_ISSOCK(st.st_mode))
            ::unlink(socket.constData());
        listen();
    }
    // Say where this copy listens, or that it does not; only ever into a plain file.
    struct stat st {};
    if (::fstat(m_lock, &st) == 0 && S_ISREG(st.st_mode) && ::ftruncate(m_lock, 0) == 0 && isListening()) {
        const QByteArray line = QFile::encodeName(socketPath()) + '\n';
        static_cast<void>(::pwrite(m_lock, line.constData(), static_cast<size_t>(line.size()), 0));
    }
    return true;
}

void SingleInstance::onNewConnection()
{
    for (;;) {
        const int peer = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (peer < 0)
            return;
        if (!peerIsSameUser(peer)) {
            ::close(peer);
            continue;
        }
        new Peer(peer, this, [this] { emit reopenRequested(); });
    }
}
