#pragma once

#include <QObject>
#include <QString>

class SingleInstance;
class QSocketNotifier;

// The framework's application object: Open runs once the event loop runs, HandleAppleEvent
// takes the reopen request of a second launch (or a click on the tray icon), and Quit closes
// every window (hidden ones too), raises Close and ends the loop.
class Application : public QObject {
    Q_OBJECT
public:
    Application();
    ~Application() override;

    static Application *instance();

    // Claims the single instance for the data in `guardedFolder`, schedules Open (which makes
    // the windows) and runs the event loop; returns the exit code. A second copy tells the first
    // to reopen and returns 0 at once; if the first does not answer within a few seconds, it
    // raises NotTheOnlyCopy and returns 1.
    int Run(const QString &guardedFolder);

    void Quit(int exitCode = 0);
    bool IsQuitting() const { return m_quitting; }

    // Raises the Apple event (class, ID); true if it was handled.
    bool RaiseAppleEvent(const QString &eventClass, const QString &eventID);

protected:
    virtual void Event_Open() {}
    virtual void Event_Close() {}
    virtual bool Event_HandleAppleEvent(const QString &eventClass, const QString &eventID);
    // Before the loop runs: another copy holds the instance but did not answer, or (lockFile
    // set) the lock that makes one copy the only one could not be opened, for `reason`.
    virtual void Event_NotTheOnlyCopy(const QString &lockFile, const QString &reason);

private:
    void installSignalHandlers();
    void closeEverything();

    SingleInstance *m_instance = nullptr;
    QSocketNotifier *m_signalNotifier = nullptr;
    bool m_quitting = false;
    bool m_closed = false;
    bool m_opened = false;
    bool m_looping = false;
    int m_exitCode = 0;
};
