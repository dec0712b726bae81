/*
 * Support for the tests: a registry filled before main runs, timers that answer modal windows, a
 * bounded wait and limits on a runaway test. A modal window's exec() blocks the code that opened
 * it, so its answer is set up beforehand and given by a timer that ticks inside the window's own
 * event loop. All of these waiters need a running event loop.
 */
#include "TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <sys/resource.h>
#include <unistd.h>

namespace TestSupport {

std::vector<std::pair<QString, Factory>> &registry()
{
    // Built at first use, since the static Registration objects of other source files may be
    // constructed before any static of this one.
    static std::vector<std::pair<QString, Factory>> tests;
    return tests;
}

Registration::Registration(const char *name, Factory factory)
{
    registry().emplace_back(QString::fromLatin1(name), std::move(factory));
}

ModalAnswer::ModalAnswer(std::function<void(QWidget *)> answer, int timeoutMs) : m_timer(new QTimer)
{
    auto elapsed = std::make_shared<QElapsedTimer>();
    elapsed->start();
    m_timer->setInterval(10);
    QTimer *timer = m_timer;
    auto answered = m_answered;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, elapsed, answer, timeoutMs, answered] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            // Stopped, and the flag set, before answer runs: answer may open another modal window,
            // whose event loop would otherwise tick this timer again.
            timer->stop();
            *answered = true;
            answer(modal);
        } else if (elapsed->elapsed() > timeoutMs) {
            timer->stop();
        }
    });
    m_timer->start();
}

ModalAnswer::~ModalAnswer()
{
    delete m_timer;
}

std::unique_ptr<QTimer> answerEveryMessage(QStringList &shown)
{
    auto answerer = std::make_unique<QTimer>();
    // `shown` is held by reference, so the caller's list must outlive the returned timer.
    QObject::connect(answerer.get(), &QTimer::timeout, [&shown] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        QStringList texts;
        for (QLabel *label : modal->findChildren<QLabel *>())
            texts << label->text();
        shown << texts.join(QLatin1Char('|'));
        modal->close();
    });
    answerer->start(20);
    return answerer;
}

void answerNextModal(std::function<void(QWidget *)> answer, int timeoutMs)
{
    // The pending single shot owns the waiter: a test program that ends before it fires still
    // deletes the waiter with it.
    auto guard = std::make_shared<ModalAnswer>(std::move(answer), timeoutMs);
    // Outlasts the waiter's own limit: with 5000 it stops looking after 5000 ms and is deleted at
    // about 5100.
    QTimer::singleShot(timeoutMs + 100, qApp, [guard]() mutable { guard.reset(); });
}

bool runEventsPast(int ms)
{
    QEventLoop loop;
    bool fired = false;
    // The loop is the context of both timers, so leaving this function cancels the 30-second one
    // before it can touch a loop that is gone.
    QTimer::singleShot(ms, &loop, [&] {
        fired = true;
        loop.quit();
    });
    // A bound of its own, far beyond any load: a loop that never gets there fails the test.
    QTimer::singleShot(ms + 30000, &loop, &QEventLoop::quit);
    loop.exec();
    return fired;
}

bool underCI()
{
    const QByteArray ci = qgetenv("CI");
    return !ci.isEmpty() && ci != "0" && ci.toLower() != "false";
}

RunawayGuard::RunawayGuard(unsigned seconds)
{
    rlimit limit{};
    ::getrlimit(RLIMIT_AS, &limit);
    m_oldLimit = limit.rlim_cur;
    // The first field of statm: the pages the program's address space holds now.
    QFile statm(QStringLiteral("/proc/self/statm"));
    const unsigned long long pages =
        statm.open(QIODevice::ReadOnly) ? statm.readAll().split(' ').value(0).toULongLong() : 0;
    if (pages > 0) {
        // Only the soft limit moves, so the destructor can put it back without privileges; it may
        // not exceed the hard one, hence the min. With 25,000 pages of 4096 bytes the limit is
        // 102,400,000 + 536,870,912 = 639,270,912 bytes. If statm gave no count, memory stays as
        // it was and the alarm alone guards.
        limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, pages * ::sysconf(_SC_PAGESIZE) + (512ull << 20));
        ::setrlimit(RLIMIT_AS, &limit);
    }
    ::alarm(seconds);
}

RunawayGuard::~RunawayGuard()
{
    ::alarm(0);
    rlimit limit{};
    ::getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = m_oldLimit;
    ::setrlimit(RLIMIT_AS, &limit);
}

} // namespace TestSupport
