#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <functional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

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

bool peerIsSameUser(qintptr descriptor)
{
    struct ucred cred {};
    socklen_t len = sizeof(cred);
    if (::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    return cred.uid == ::getuid();
}

bool socketAddress(const QString &path, sockaddr_un &address)
{
    const QByteArray local = QFile::encodeName(path);
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    if (local.isEmpty() || static_cast<size_t>(local.size()) >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, local.constData(), static_cast<size_t>(local.size()));
    return true;
}

// Waits up to timeoutMs for the descriptor to be ready for the given events.
bool waitFor(int fd, short events, int timeoutMs)
{
    pollfd p{fd, events, 0};
    int n = 0;
    do {
        n = ::poll(&p, 1, timeoutMs);
    } while (n < 0 && errno == EINTR);
    return n > 0;
}

// One peer of the listening socket: heard until it has said as much as the reopen message, then
// hung up on. Plain sockets rather than Qt's local sockets keep the network library out of every
// start of the program.
class Peer : public QObject {
public:
    Peer(int fd, QObject *parent, std::function<void()> onReopen)
        : QObject(parent), m_fd(fd), m_notifier(fd, QSocketNotifier::Read, this), m_onReopen(std::move(onReopen))
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, &Peer::onReadable);
        // A peer that says nothing useful is dropped after a short while.
        QTimer::singleShot(3000, this, &Peer::hangUp);
    }
    ~Peer() override { ::close(m_fd); }

private:
    void onReadable()
    {
        char chunk[256];
        const ssize_t n = ::recv(m_fd, chunk, sizeof(chunk), 0);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        if (n <= 0) {
            hangUp();
            return;
        }
        m_got.append(chunk, n);
        const QByteArray expected = SingleInstance::reopenMessage();
        if (m_got.size() < expected.size())
            return;
        const bool reopen = m_got.left(expected.size() + 1) == expected;
        hangUp();
        if (reopen)
            m_onReopen();
    }

    void hangUp()
    {
        if (m_done)
            return;
        m_done = true;
        m_notifier.setEnabled(false);
        deleteLater();
    }

    int m_fd;
    QSocketNotifier m_notifier;
    std::function<void()> m_onReopen;
    QByteArray m_got;
    bool m_done = false;
};

} // namespace

SingleInstance::SingleInstance(QObject *parent) : QObject(parent) {}

SingleInstance::~SingleInstance()
{
    if (m_listener >= 0) {
        ::close(m_listener);
        ::unlink(QFile::encodeName(socketPath()).constData());
    }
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

bool SingleInstance::sendReopen()
{
    sockaddr_un address{};
    if (!socketAddress(socketPath(), address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    bool connected = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0;
    if (!connected && (errno == EAGAIN || errno == EINPROGRESS) && waitFor(fd, POLLOUT, 1000)) {
        int error = 0;
        socklen_t len = sizeof(error);
        connected = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0;
    }
    if (!connected) {
        ::close(fd);
        return false;
    }
    const QByteArray message = reopenMessage();
    qsizetype sent = 0;
    while (sent < message.size() && waitFor(fd, POLLOUT, 1000)) {
        const ssize_t n =
            ::send(fd, message.constData() + sent, static_cast<size_t>(message.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            break;
        if (n > 0)
            sent += n;
    }
    // Wait for the first copy to take the message and hang up.
    char byte = 0;
    while (waitFor(fd, POLLIN, 2000) && ::recv(fd, &byte, 1, 0) > 0) {
    }
    ::close(fd);
    return true;
}

bool SingleInstance::claim()
{
    const QString folder = socketFolder();
    const QByteArray local = QFile::encodeName(folder);
    // A fresh cache folder may not exist yet; the private folder itself is made here, 0700.
    QDir().mkpath(QFileInfo(folder).absolutePath());
    ::mkdir(local.constData(), 0700);
    if (!isPrivateFolder(folder))
        return false;

    if (sendReopen()) {
        m_otherAnswered = true;
        return false;
    }
    sockaddr_un address{};
    if (!socketAddress(socketPath(), address))
        return false;
    // Nobody answers: a socket left by a copy that crashed can go.
    ::unlink(address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0 || ::listen(fd, 50) != 0) {
        ::close(fd);
        // Another copy may have started between our try and our listen.
        if (sendReopen())
            m_otherAnswered = true;
        return false;
    }
    ::chmod(address.sun_path, 0600);
    m_listener = fd;
    auto *notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &SingleInstance::onNewConnection);
    return true;
}

void SingleInstance::onNewConnection()
{
    for (;;) {
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;
        if (!peerIsSameUser(fd)) {
            ::close(fd);
            continue;
        }
        new Peer(fd, this, [this] { emit reopenRequested(); });
    }
}
