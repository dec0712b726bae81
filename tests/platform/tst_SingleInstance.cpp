#include "TestSupport.h"

#include "platform/SingleInstance.h"

#include <QLocalSocket>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Another copy, in a process of its own, caught just after it took the instance: its socket is
// bound but not yet listening. After `listenAfterMs` it listens and, if `answers`, hears one
// message out and hangs up; otherwise it stays silent (a copy that is stuck).
class RivalCopy {
public:
    RivalCopy(int listenAfterMs, bool answers)
    {
        const QByteArray lock = QFile::encodeName(SingleInstance::lockPath());
        const QByteArray path = QFile::encodeName(SingleInstance::socketPath());
        QDir().mkpath(SingleInstance::socketFolder());
        QFile::setPermissions(SingleInstance::socketFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ::unlink(path.constData());
        int ready[2];
        QVERIFY(::pipe(ready) == 0);
        m_pid = ::fork();
        if (m_pid == 0) {
            // Only system calls from here on.
            const int fd = ::open(lock.constData(), O_RDONLY | O_CREAT, 0600);
            ::flock(fd, LOCK_EX);
            const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
            ::bind(s, reinterpret_cast<const sockaddr *>(&address), sizeof address);
            [[maybe_unused]] const ssize_t n = ::write(ready[1], "x", 1);
            ::usleep(static_cast<useconds_t>(listenAfterMs) * 1000);
            ::listen(s, 8);
            if (answers) {
                const int peer = ::accept(s, nullptr, nullptr);
                char buffer[16];
                [[maybe_unused]] const ssize_t got = ::recv(peer, buffer, sizeof buffer, 0);
                ::close(peer);
            }
            ::pause();
            ::_exit(0);
        }
        char byte = 0;
        QVERIFY(::read(ready[0], &byte, 1) == 1);
        ::close(ready[0]);
        ::close(ready[1]);
        struct stat st {};
        QVERIFY(::stat(path.constData(), &st) == 0);
        m_socket = st.st_ino;
    }
    ~RivalCopy()
    {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    RivalCopy(const RivalCopy &) = delete;
    RivalCopy &operator=(const RivalCopy &) = delete;

    // Whether the socket at the path is still the one this copy made.
    bool socketIsMine() const
    {
        struct stat st {};
        return ::stat(QFile::encodeName(SingleInstance::socketPath()).constData(), &st) == 0 && st.st_ino == m_socket;
    }

private:
    pid_t m_pid = -1;
    ino_t m_socket = 0;
};

} // namespace

class tst_SingleInstance : public QObject {
    Q_OBJECT

    // Sends the bytes and returns once the listening copy has judged them: it hangs up then, and
    // acts on a good message before it returns to the event loop.
    static void send(const QByteArray &bytes)
    {
        QLocalSocket socket;
        QSignalSpy hungUp(&socket, &QLocalSocket::disconnected);
        socket.connectToServer(SingleInstance::socketPath());
        QVERIFY(socket.waitForConnected(30000));
        socket.write(bytes);
        QVERIFY(socket.waitForBytesWritten(30000));
        QVERIFY2(hungUp.wait(30000), "the listening copy never hung up");
    }

private slots:
    void secondCopyAsksTheFirstToReopen()
    {
        SingleInstance first;
        QVERIFY(first.claim());
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(SingleInstance::socketFolder()).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0700u);

        QSignalSpy reopened(&first, &SingleInstance::reopenRequested);
        // A second copy's claim blocks waiting for this loop, so a plain client speaks for it.
        send(SingleInstance::reopenMessage());
        QCOMPARE(reopened.count(), 1);
    }

    void anythingElseIsIgnored_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("other word") << QByteArray("quit\n\n\n\n\n");
        QTest::newRow("reopen with more") << QByteArray("reopen\nrm -rf\n");
        QTest::newRow("no line end") << QByteArray("reopen!");
    }
    void anythingElseIsIgnored()
    {
        QFETCH(QByteArray, message);
        SingleInstance first;
        QVERIFY(first.claim());
        QSignalSpy reopened(&first, &SingleInstance::reopenRequested);
        send(message);
        QCOMPARE(reopened.count(), 0);
        // Still listening: a good message after it is heard.
        send(SingleInstance::reopenMessage());
        QCOMPARE(reopened.count(), 1);
    }

    void staleSocketIsReplaced()
    {
        {
            SingleInstance crashed;
            QVERIFY(crashed.claim());
        }
        // The crashed instance's socket has nobody listening, even if its file is left behind.
        SingleInstance next;
        QVERIFY(next.claim());
    }

    // Two starts racing: the later one must neither take the socket from under the copy that
    // holds the instance nor run beside it; it waits for that copy to answer, and says when none
    // came.
    void aSecondStartNeverTakesTheSocketOfTheCopyThatRuns_data()
    {
        QTest::addColumn<int>("listenAfterMs");
        QTest::addColumn<bool>("answers");
        QTest::newRow("listens a moment later") << 300 << true;
        QTest::newRow("stuck") << 0 << false;
    }
    void aSecondStartNeverTakesTheSocketOfTheCopyThatRuns()
    {
        QFETCH(int, listenAfterMs);
        QFETCH(bool, answers);
        RivalCopy rival(listenAfterMs, answers);
        SingleInstance second;
        QVERIFY(!second.claim());
        QCOMPARE(second.otherInstanceAnswered(), answers);
        QVERIFY(rival.socketIsMine());
    }

    // What a user or a crash can leave at the socket's place leaves that copy without its
    // channel, but it is still the only one that runs.
    void aCopyWithoutItsChannelIsStillTheOnlyOne_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("a folder at the socket's path") << QStringLiteral("folder");
        QTest::newRow("a socket folder open to others") << QStringLiteral("open folder");
    }
    void aCopyWithoutItsChannelIsStillTheOnlyOne()
    {
        QFETCH(QString, fault);
        const QString folder = SingleInstance::socketFolder();
        QVERIFY(QDir().mkpath(folder));
        QFile::remove(SingleInstance::socketPath());
        if (fault == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(SingleInstance::socketPath()));
        else
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
        auto restore = qScopeGuard([&] {
            QDir(SingleInstance::socketPath()).removeRecursively();
            ::chmod(QFile::encodeName(folder).constData(), 0700);
        });
        SingleInstance first;
        QVERIFY(first.claim());
        SingleInstance second;
        QVERIFY(!second.claim());
        QVERIFY(!second.otherInstanceAnswered());
    }

    void withoutRuntimeFolderItUsesAPrivateOneOfTheUsersOwn()
    {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray cache = qgetenv("XDG_CACHE_HOME");
        QTemporaryDir home;
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toLocal8Bit());
        auto restore = qScopeGuard([&] {
            qputenv("XDG_RUNTIME_DIR", runtime);
            qputenv("XDG_CACHE_HOME", cache);
        });
        // Never a name in the shared temporary folder, which anyone could make first.
        QVERIFY(SingleInstance::socketFolder().startsWith(home.path() + QStringLiteral("/cache/")));
        SingleInstance first;
        QVERIFY(first.claim());
        struct stat st {};
        QCOMPARE(::lstat(QFile::encodeName(SingleInstance::socketFolder()).constData(), &st), 0);
        QVERIFY(S_ISDIR(st.st_mode));
        QCOMPARE(st.st_mode & 0777, 0700u);
        QSignalSpy reopened(&first, &SingleInstance::reopenRequested);
        send(SingleInstance::reopenMessage());
        QCOMPARE(reopened.count(), 1);
    }
};

VEMMIT_TEST(tst_SingleInstance)
#include "tst_SingleInstance.moc"
