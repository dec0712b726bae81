#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;

// One running copy per user. The first copy listens on a local socket in a private (0700)
// per-user folder; a later copy sends it the reopen message and ends. Only a peer of the same
// user sending exactly that message is heard.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QObject *parent = nullptr);
    ~SingleInstance() override;

    // True if this process now owns the instance; false if another copy runs (it has been
    // sent the reopen message) or the socket could not be claimed safely.
    bool claim();
    bool otherInstanceAnswered() const { return m_otherAnswered; }

    // The private folder and socket path (for tests).
    static QString socketFolder();
    static QString socketPath();
    static QByteArray reopenMessage();

signals:
    void reopenRequested();

private:
    void onNewConnection();
    static bool sendReopen();
    bool listen();

    int m_listener = -1;
    QSocketNotifier *m_notifier = nullptr;
    bool m_otherAnswered = false;
};
