#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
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

} // namespace

SingleInstance::SingleInstance(QObject *parent) : QObject(parent) {}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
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
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(1000))
        return false;
    socket.write(reopenMessage());
    socket.waitForBytesWritten(1000);
    // Wait for the first copy to take the message and hang up.
    socket.waitForDisconnected(2000);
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
    // Nobody answers: a socket left by a copy that crashed can go.
    QLocalServer::removeServer(socketPath());
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(socketPath())) {
        // Another copy may have started between our try and our listen.
        if (sendReopen()) {
            m_otherAnswered = true;
        }
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    return true;
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsSameUser(socket->socketDescriptor())) {
            socket->abort();
            continue;
        }
        // A peer that says nothing useful is dropped after a short while.
        QTimer::singleShot(3000, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            const QByteArray expected = reopenMessage();
            if (socket->bytesAvailable() < expected.size())
                return;
            const QByteArray got = socket->read(expected.size() + 1);
            socket->disconnectFromServer();
            if (got == expected)
                emit reopenRequested();
        });
    }
}
