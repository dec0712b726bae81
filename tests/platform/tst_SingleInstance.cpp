#include "TestSupport.h"

#include "platform/SingleInstance.h"

#include <QLocalSocket>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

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
