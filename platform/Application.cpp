#include "platform/Application.h"

#include "platform/AppIcon.h"
#include "platform/SingleInstance.h"

#include <QApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

Application *g_application = nullptr;
int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    // Only async-signal-safe work here: the event loop does the rest.
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &byte, 1);
}

} // namespace

Application::Application()
{
    g_application = this;
}

Application::~Application()
{
    if (g_application == this)
        g_application = nullptr;
}

Application *Application::instance()
{
    return g_application;
}

bool Application::Event_HandleAppleEvent(const QString &, const QString &)
{
    return false;
}

void Application::Event_NotTheOnlyCopy(const QString &lockFile, const QString &reason)
{
    if (lockFile.isEmpty())
        qWarning("vemmit: another copy is running but does not answer");
    else
        qWarning("vemmit: cannot open %s: %s", qPrintable(lockFile), qPrintable(reason));
}

bool Application::RaiseAppleEvent(const QString &eventClass, const QString &eventID)
{
    if (m_quitting)
        return false;
    return Event_HandleAppleEvent(eventClass, eventID);
}

void Application::installSignalHandlers()
{
    if (g_signalPipe[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0)
            return;
        ::fcntl(g_signalPipe[1], F_SETFL, O_NONBLOCK);
    }
    m_signalNotifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, this);
    connect(m_signalNotifier, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        [[maybe_unused]] const ssize_t n = ::read(g_signalPipe[0], &byte, 1);
        Quit(0);
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

int Application::Run(const QString &guardedFolder)
{
    m_instance = new SingleInstance(guardedFolder, this);
    if (m_instance->claim()) {
        connect(m_instance, &SingleInstance::reopenRequested, this,
                [this] { RaiseAppleEvent(QStringLiteral("aevt"), QStringLiteral("rapp")); });
        // No safe channel (say, a socket folder that is not private): this copy is still the one
        // that runs, just without the reopen request of a second launch.
        if (!m_instance->isListening())
            qWarning("vemmit: cannot listen in %s; a second launch will not reach this copy",
                     qPrintable(SingleInstance::socketFolder()));
    } else if (m_instance->otherInstanceAnswered()) {
        // Another copy runs and has been asked to reopen; this one has nothing to do.
        return 0;
    } else {
        // Another copy holds the instance but does not answer, or the lock cannot be taken at all:
        // two copies would write over each other's files, so this one says so and ends.
        AppIcon::instance();
        if (m_instance->lockFailed())
            Event_NotTheOnlyCopy(m_instance->lockPath(), m_instance->lockError());
        else
            Event_NotTheOnlyCopy(QString(), QString());
        return 1;
    }

    installSignalHandlers();
    // The program's icon is on every window from the start.
    AppIcon::instance();
    // The session ending, or anything else that ends the loop, still closes as Quit does.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { closeEverything(); });

    QTimer::singleShot(0, this, [this] {
        if (!m_opened && !m_quitting) {
            m_opened = true;
            Event_Open();
        }
        // The dock entry and the tray icon once the first window is up.
        if (!m_quitting)
            QTimer::singleShot(0, AppIcon::instance(), &AppIcon::joinDesktop);
    });
    if (m_quitting)
        return m_exitCode;
    m_looping = true;
    const int code = QApplication::exec();
    m_looping = false;
    closeEverything();
    return code;
}

void Application::closeEverything()
{
    if (m_closed)
        return;
    m_closed = true;
    m_quitting = true;
    // Windows that belong to another (sheets, modal windows) close first, so that their own
    // Close runs before their owner takes them down with it.
    QList<QPointer<QWidget>> owned;
    QList<QPointer<QWidget>> owners;
    for (QWidget *w : QApplication::topLevelWidgets())
        (w->parentWidget() ? owned : owners) << QPointer<QWidget>(w);
    for (const QPointer<QWidget> &w : owned + owners) {
        if (w)
            w->close();
    }
    Event_Close();
}

void Application::Quit(int exitCode)
{
    m_exitCode = exitCode;
    m_quitting = true;
    closeEverything();
    // Ending a loop that does not run would make every later modal window return at once.
    if (m_looping)
        QCoreApplication::exit(exitCode);
}
