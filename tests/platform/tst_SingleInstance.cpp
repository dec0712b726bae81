#include "TestSupport.h"

#include "platform/SingleInstance.h"

#include <QElapsedTimer>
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

// The data folder that the copies in these tests guard.
QString dataFolder()
{
    return TestSupport::isolatedHome() + QStringLiteral("/data/Quembravolt");
}

// Another copy, in a process of its own, caught just after it took the instance: its socket is
// bound but not yet listening. After `listenAfterMs` it listens and, if `answers`, hears one
// message out and hangs up; otherwise it stays silent (a copy that is stuck).
class RivalCopy {
public:
    RivalCopy(int listenAfterMs, bool answers)
    {
        SingleInstance self(dataFolder());
        QDir().mkpath(dataFolder());
        const QByteArray lock = QFile::encodeName(self.lockPath());
        const QByteArray path = QFile::encodeName(self.socketPath());
        QDir().mkpath(SingleInstance::socketFolder());
        QFile::setPermissions(SingleInstance::socketFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ::unlink(path.constData());
        int ready[2];
        QVERIFY(::pipe(ready) == 0);
        m_pid = ::fork();
        if (m_pid == 0) {
            // Only system calls from here on.
            const int fd = ::open(lock.constData(), O_RDWR | O_CREAT, 0600);
            ::flock(fd, LOCK_EX);
            // Where an earlier holder listened is no longer true.
            ::ftruncate(fd, 0);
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
        m_path = path;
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
        return ::stat(m_path.constData(), &st) == 0 && st.st_ino == m_socket;
    }

private:
    pid_t m_pid = -1;
    ino_t m_socket = 0;
    QByteArray m_path;
};

// Sets XDG_RUNTIME_DIR for one test and puts it back after.
class RuntimeFolder {
public:
    explicit RuntimeFolder(const QString &folder) : m_saved(qgetenv("XDG_RUNTIME_DIR"))
    {
        if (folder.isNull())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
    }
    ~RuntimeFolder() { qputenv("XDG_RUNTIME_DIR", m_saved); }
    RuntimeFolder(const RuntimeFolder &) = delete;
    RuntimeFolder &operator=(const RuntimeFolder &) = delete;

private:
    QByteArray m_saved;
};

// A folder that is not the user's own and private, as `kind` says: "open" is open to everyone
// (a shared temporary folder), "other user's" belongs to another user (`su` keeps the caller's
// runtime folder). Empty if this user cannot make one (only root can give a folder away).
QString foreignFolder(const QTemporaryDir &dir, const QString &kind)
{
    const QString folder = dir.path() + QStringLiteral("/foreign");
    const QByteArray local = QFile::encodeName(folder);
    if (!QDir().mkpath(folder))
        return {};
    if (kind == QLatin1String("open"))
        return ::chmod(local.constData(), 01777) == 0 ? folder : QString();
    ::chmod(local.constData(), 0700);
    return ::chown(local.constData(), 23456, 23456) == 0 ? folder : QString();
}

} // namespace

class tst_SingleInstance : public QObject {
    Q_OBJECT

    // Sends the bytes and returns once the listening copy has judged them: it hangs up then, and
    // acts on a good message before it returns to the event loop.
    static void send(const QString &path, const QByteArray &bytes)
    {
        QLocalSocket socket;
        QSignalSpy hungUp(&socket, &QLocalSocket::disconnected);
        socket.connectToServer(path);
        QVERIFY(socket.waitForConnected(30000));
        socket.write(bytes);
        QVERIFY(socket.waitForBytesWritten(30000));
        QVERIFY2(hungUp.wait(30000), "the listening copy never hung up");
    }

    // Starts a second copy in a process of its own (its claim waits for this event loop) under
    // the environment as it is now; returns its pid. It exits 0 if the running copy answered it,
    // 1 if it took the instance itself, 2 if nobody answered.
    static pid_t startSecondCopy()
    {
        const pid_t pid = ::fork();
        if (pid == 0) {
            SingleInstance second(dataFolder());
            const bool ours = second.claim();
            ::_exit(ours ? 1 : second.otherInstanceAnswered() ? 0 : 2);
        }
        return pid;
    }

    static int exitCodeOf(pid_t pid)
    {
        int status = 0;
        if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }

private slots:
    void secondCopyAsksTheFirstToReopen()
    {
        SingleInstance first(dataFolder());
        QVERIFY(first.claim());
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(SingleInstance::socketFolder()).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0700u);

        QSignalSpy reopened(&first, &SingleInstance::reopenRequested);
        // A second copy's claim blocks waiting for this loop, so a plain client speaks for it.
        send(first.socketPath(), SingleInstance::reopenMessage());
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
        SingleInstance first(dataFolder());
        QVERIFY(first.claim());
        QSignalSpy reopened(&first, &SingleInstance::reopenRequested);
        send(first.socketPath(), message);
        QCOMPARE(reopened.count(), 0);
        // Still listening: a good message after it is heard.
        send(first.socketPath(), SingleInstance::reopenMessage());
        QCOMPARE(reopened.count(), 1);
    }

    void staleSocketIsReplaced()
    {
        QString left;
        {
            SingleInstance crashed(dataFolder());
            QVERIFY(crashed.claim());
            left = crashed.socketPath();
        }
        // The crashed copy's socket file is still there, with nobody listening on it.
        QVERIFY(QFileInfo(left).exists());
        SingleInstance next(dataFolder());
        QVERIFY(next.claim());
        QVERIFY(next.isListening());
        QSignalSpy reopened(&next, &SingleInstance::reopenRequested);
        const pid_t second = startSecondCopy();
        QVERIFY(reopened.wait(10000));
        QCOMPARE(exitCodeOf(second), 0);
    }

    // Starts from another environment (another runtime folder, none, one not the user's own)
    // reach the copy that runs for the same data and do not run beside it.
    void oneCopyForTheDataWhateverTheRuntimeFolder_data()
    {
        QTest::addColumn<QString>("runtime");
        QTest::newRow("another runtime folder") << QStringLiteral("another");
        QTest::newRow("no runtime folder") << QString();
        QTest::newRow("a runtime folder open to all") << QStringLiteral("open");
        QTest::newRow("another user's runtime folder") << QStringLiteral("other user's");
    }
    void oneCopyForTheDataWhateverTheRuntimeFolder()
    {
        QFETCH(QString, runtime);
        SingleInstance first(dataFolder());
        QVERIFY(first.claim());
        QSignalSpy reopened(&first, &SingleInstance::reopenRequested);

        QTemporaryDir dir;
        QString folder;
        if (runtime == QLatin1String("another")) {
            folder = dir.path();
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        } else if (!runtime.isNull()) {
            folder = foreignFolder(dir, runtime);
            if (folder.isEmpty())
                QSKIP("only root can give a folder to another user");
        }
        RuntimeFolder environment(folder);
        const pid_t second = startSecondCopy();
        QVERIFY(reopened.wait(10000));
        QCOMPARE(exitCodeOf(second), 0);
    }

    // A runtime folder that is not the user's own and private is not used, whatever another user
    // left in it: the copy starts and listens in a folder of its own.
    void aRuntimeFolderNotTheUsersOwnIsNotUsed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("open to all") << QStringLiteral("open");
        QTest::newRow("another user's") << QStringLiteral("other user's");
    }
    void aRuntimeFolderNotTheUsersOwnIsNotUsed()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString folder = foreignFolder(dir, kind);
        if (folder.isEmpty())
            QSKIP("only root can give a folder to another user");
        RuntimeFolder environment(folder);
        // What another user may have made there first: a lock and a socket folder of our name.
        const QString planted = folder + QStringLiteral("/vemmit-") + QString::number(::geteuid());
        QVERIFY(QDir().mkpath(planted));
        QFile lock(planted + QStringLiteral(".lock"));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        for (const QString &path : {planted, lock.fileName()})
            static_cast<void>(::chown(QFile::encodeName(path).constData(), 23456, 23456));

        QVERIFY(!SingleInstance::socketFolder().startsWith(folder));
        SingleInstance first(dataFolder());
        QVERIFY(first.claim());
        QVERIFY(first.isListening());
        QSignalSpy reopened(&first, &SingleInstance::reopenRequested);
        send(first.socketPath(), SingleInstance::reopenMessage());
        QCOMPARE(reopened.count(), 1);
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
        SingleInstance second(dataFolder());
        QVERIFY(!second.claim());
        QCOMPARE(second.otherInstanceAnswered(), answers);
        QVERIFY(rival.socketIsMine());
    }

    // A running copy that is stopped (a debugger, a freeze) takes no connection; once its queue is
    // full, a further start still gives up within a few seconds instead of waiting for ever.
    void aStoppedCopyHoldsUpNoStart()
    {
        RivalCopy stopped(0, false);
        SingleInstance probe(dataFolder());
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(probe.socketPath());
        std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
        std::vector<int> queued;
        auto closeAll = qScopeGuard([&] {
            for (int s : queued)
                ::close(s);
        });
        // Connections until its queue is full (it may not listen yet at first).
        for (;;) {
            const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
            queued.push_back(s);
            if (::connect(s, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0)
                continue;
            if (errno == EAGAIN)
                break;
            QVERIFY2(errno == ECONNREFUSED && queued.size() < 1000, std::strerror(errno));
            ::usleep(10000);
        }
        QElapsedTimer timer;
        timer.start();
        SingleInstance next(dataFolder());
        QVERIFY(!next.claim());
        QVERIFY(!next.otherInstanceAnswered());
        QVERIFY2(timer.elapsed() < 6000, qPrintable(QString::number(timer.elapsed())));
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
        SingleInstance first(dataFolder());
        const QString folder = SingleInstance::socketFolder();
        QVERIFY(QDir().mkpath(folder));
        QFile::remove(first.socketPath());
        if (fault == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(first.socketPath()));
        else
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
        auto restore = qScopeGuard([&] {
            QDir(first.socketPath()).removeRecursively();
            ::chmod(QFile::encodeName(folder).constData(), 0700);
        });
        QVERIFY(first.claim());
        QVERIFY(!first.isListening());
        SingleInstance second(dataFolder());
        QVERIFY(!second.claim());
        QVERIFY(!second.otherInstanceAnswered());
    }

    // A lock file that cannot be opened stops the start with the system's reason; a data folder
    // that cannot be made leaves nothing to guard, and the start goes on to say so itself.
    void aLockThatCannotBeHad()
    {
        SingleInstance blocked(dataFolder());
        QFile::remove(blocked.lockPath());
        QVERIFY(QDir().mkpath(blocked.lockPath()));
        auto restore = qScopeGuard([&] { QDir().rmdir(blocked.lockPath()); });
        QVERIFY(!blocked.claim());
        QVERIFY(blocked.lockFailed());
        QCOMPARE(blocked.lockError(), QStringLiteral("Is a directory"));

        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("file")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        SingleInstance unmade(file.fileName() + QStringLiteral("/Quembravolt"));
        QVERIFY(unmade.claim());
        QVERIFY(!unmade.lockFailed());
        QVERIFY(!unmade.isListening());
    }

    void withoutRuntimeFolderItUsesAPrivateOneOfTheUsersOwn()
    {
        const QByteArray cache = qgetenv("XDG_CACHE_HOME");
        QTemporaryDir home;
        RuntimeFolder environment{QString()};
        qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toLocal8Bit());
        auto restore = qScopeGuard([&] { qputenv("XDG_CACHE_HOME", cache); });
        // Never a name in the shared temporary folder, which anyone could make first.
        QVERIFY(SingleInstance::socketFolder().startsWith(home.path() + QStringLiteral("/cache/")));
        SingleInstance first(dataFolder());
        QVERIFY(first.claim());
        struct stat st {};
        QCOMPARE(::lstat(QFile::encodeName(SingleInstance::socketFolder()).constData(), &st), 0);
        QVERIFY(S_ISDIR(st.st_mode));
        QCOMPARE(st.st_mode & 0777, 0700u);
        QSignalSpy reopened(&first, &SingleInstance::reopenRequested);
        send(first.socketPath(), SingleInstance::reopenMessage());
        QCOMPARE(reopened.count(), 1);
    }
};

VEMMIT_TEST(tst_SingleInstance)
#include "tst_SingleInstance.moc"
