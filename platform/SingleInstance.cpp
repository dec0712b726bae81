#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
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
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

bool peerIsSameUser(int descriptor)
{
    struct ucred cred {};
    socklen_t len = sizeof(cred);
    if (::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    return cred.uid == ::getuid();
}

// The socket's address; false if the path does not fit in one.
bool socketAddress(sockaddr_un &address)
{
    const QByteArray path = QFile::encodeName(SingleInstance::socketPath());
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    if (path.size() >= static_cast<qsizetype>(sizeof(address.sun_path)))
        return false;
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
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

SingleInstance::SingleInstance(QObject *parent) : QObject(parent) {}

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

QString SingleInstance::socketFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime + QStringLiteral("/vemmit-") + QString::number(::getuid());
    // Without a runtime folder, one inside this user's own cache folder: a name in the shared
    // temporary folder could be taken first by another user, and no copy could claim it then.
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/vemmit-") +
           QString::number(::getuid());
}

QString SingleInstance::socketPath()
{
    return socketFolder() + QStringLiteral("/instance");
}

QString SingleInstance::lockPath()
{
    // Beside the folder, not in it: a folder that is not private still leaves the lock ours.
    return socketFolder() + QStringLiteral(".lock");
}

bool SingleInstance::sendReopen(const QDeadlineTimer &deadline)
{
    sockaddr_un address;
    if (!socketAddress(address))
        return false;
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return false;
    // A copy that listens takes the connection at once; nobody listening refuses it at once.
    if (::connect(s, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(s);
        return false;
    }
    // A few bytes into a fresh connection's empty buffer: the send does not block.
    const QByteArray message = reopenMessage();
    static_cast<void>(::send(s, message.constData(), static_cast<size_t>(message.size()), MSG_NOSIGNAL));
    // The first copy has the message only once it hangs up: a copy that is stuck, or a socket
    // that nobody will accept from, does not count as an answer.
    char byte = 0;
    bool answered = false;
    while (!answered && waitFor(s, POLLIN, static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0)))) {
        const ssize_t n = ::recv(s, &byte, 1, 0);
        answered = n == 0;
        if (n < 0 && errno != EINTR)
            break;
    }
    ::close(s);
    return answered;
}

bool SingleInstance::listen()
{
    sockaddr_un address;
    if (!socketAddress(address))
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
    const QString folder = socketFolder();
    const QByteArray local = QFile::encodeName(folder);
    // A fresh cache folder may not exist yet.
    QDir().mkpath(QFileInfo(folder).absolutePath());
    m_lock = ::open(QFile::encodeName(lockPath()).constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                    0600);
    if (m_lock < 0) {
        m_lockFailed = true;
        return false;
    }

    // The holder may be starting (its socket not made yet) or busy for a moment: ask again for a
    // short while before giving up on it.
    const QDeadlineTimer deadline(3000);
    for (;;) {
        if (::flock(m_lock, LOCK_EX | LOCK_NB) == 0)
            break;
        if (errno != EWOULDBLOCK && errno != EINTR) {
            m_lockFailed = true;
            return false;
        }
        // Only a socket in a folder we trust is spoken to.
        if (isPrivateFolder(folder) && sendReopen(deadline)) {
            m_otherAnswered = true;
            return false;
        }
        if (deadline.hasExpired())
            return false;
        ::usleep(20000);
    }

    // Ours: the private folder is made here, 0700, and a socket left by a copy that ended goes.
    ::mkdir(local.constData(), 0700);
    if (isPrivateFolder(folder)) {
        const QByteArray socket = QFile::encodeName(socketPath());
        struct stat st {};
        if (::lstat(socket.constData(), &st) == 0 && S_ISSOCK(st.st_mode))
            ::unlink(socket.constData());
        listen();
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
