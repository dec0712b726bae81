#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QString>

class QSocketNotifier;

// One running copy per user. The copy that holds a lock on a file beside the socket folder is the
// one; the kernel lets the lock go when that process ends, however it ends. Only the holder removes
// a socket left behind and listens on a local socket in a private (0700) per-user folder; a later
// copy sends it the reopen message and ends. Only a peer of the same user sending exactly that
// message is heard.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QObject *parent = nullptr);
    ~SingleInstance() override;

    // True if this process now holds the instance, with or without a socket to listen on (a
    // folder that is not private, or something else at the socket's path, leaves it without).
    // False if another copy holds it: it has been sent the reopen message and answered
    // (otherInstanceAnswered), or it did not answer within a few seconds; or if the lock file
    // could not be opened (lockFailed). Waits for the holder, so it does not run the event loop.
    bool claim();
    bool otherInstanceAnswered() const { return m_otherAnswered; }
    bool lockFailed() const { return m_lockFailed; }
    bool isListening() const { return m_listener >= 0; }

    // The private folder and socket path (for tests).
    static QString socketFolder();
    static QString socketPath();
    static QString lockPath();
    static QByteArray reopenMessage();

signals:
    void reopenRequested();

private:
    void onNewConnection();
    static bool sendReopen(const QDeadlineTimer &deadline);
    bool listen();

    int m_lock = -1;
    int m_listener = -1;
    QSocketNotifier *m_notifier = nullptr;
    bool m_otherAnswered = false;
    bool m_lockFailed = false;
};
