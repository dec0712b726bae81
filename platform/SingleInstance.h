#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QString>

class QSocketNotifier;

// One running copy per data folder. The copy that holds a lock on a file in the folder it guards
// is the one, whatever environment each start has (another runtime folder, `su`, a terminal); the
// kernel lets the lock go when that process ends, however it ends. Only the holder removes a
// socket left behind and listens on a local socket in a private (0700) folder of its user; it
// writes the socket's path into the lock file, so a later copy finds it from any environment,
// sends it the reopen message and ends. Only a peer of the same user sending exactly that message
// is heard.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString &guardedFolder, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True if this process now holds the instance, with or without a socket to listen on (a
    // socket folder that is not private, or something else at the socket's path, leaves it
    // without); true without a lock too when the guarded folder cannot be made, since there is
    // then nothing to guard and opening the data says why. False if another copy holds it: it
    // has been sent the reopen message and answered (otherInstanceAnswered), or it did not answer
    // within a few seconds; or if the lock file could not be opened (lockFailed, lockError).
    // Waits a few seconds at most for the holder, so it does not run the event loop.
    bool claim();
    bool otherInstanceAnswered() const { return m_otherAnswered; }
    bool lockFailed() const { return m_lockFailed; }
    // The system's words for why the lock file could not be opened.
    QString lockError() const { return m_lockError; }
    bool isListening() const { return m_listener >= 0; }

    // The lock file, in the guarded folder.
    QString lockPath() const;
    // The private folder this process would listen in: in the runtime folder when that is the
    // user's own and private, otherwise in the user's cache folder.
    static QString socketFolder();
    // The socket in it for the guarded folder.
    QString socketPath() const;
    static QByteArray reopenMessage();

signals:
    void reopenRequested();

private:
    void onNewConnection();
    bool askHolderToReopen(const QDeadlineTimer &deadline) const;
    bool listen();

    QString m_guardedFolder;
    int m_lock = -1;
    int m_listener = -1;
    QSocketNotifier *m_notifier = nullptr;
    bool m_otherAnswered = false;
    bool m_lockFailed = false;
    QString m_lockError;
};
