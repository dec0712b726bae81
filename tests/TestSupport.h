#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

// Registry of QtTest classes: each tst_*.cpp registers its class with VEMMIT_TEST so that
// one executable per area can run any one of them by name.
namespace TestSupport {

using Factory = std::function<std::unique_ptr<QObject>()>;

struct Registration {
    Registration(const char *name, Factory factory);
};

std::vector<std::pair<QString, Factory>> &registry();

// A fresh, private home for one test: XDG data, config and runtime folders in a temporary
// folder, so tests never touch the user's files.
QString isolatedHome();

// Runs `answer` on the next modal window that opens (polled from the event loop). The returned
// guard stops waiting when it goes, so a test that expected a window and got none leaves no
// waiter behind to answer the next test's window.
class ModalAnswer {
public:
    ModalAnswer(std::function<void(QWidget *)> answer, int timeoutMs = 5000);
    ~ModalAnswer();
    ModalAnswer(const ModalAnswer &) = delete;
    ModalAnswer &operator=(const ModalAnswer &) = delete;
    bool answered() const { return *m_answered; }

private:
    QTimer *m_timer;
    std::shared_ptr<bool> m_answered = std::make_shared<bool>(false);
};

// Fire-and-forget form of ModalAnswer: waits up to timeoutMs for the next modal window.
void answerNextModal(std::function<void(QWidget *)> answer, int timeoutMs = 5000);

// Closes every modal window that shows while the returned timer lives, keeping each one's label
// texts (joined by "|") in `shown`.
std::unique_ptr<QTimer> answerEveryMessage(QStringList &shown);

// Runs the event loop until a timer of `ms` fires: every timer due before it has fired by then,
// however slowly the machine runs. For checks that something did not happen.
bool runEventsPast(int ms);

// Under CI (CI=true) every tool and data file that scripts/install-deps.sh provides is there.
bool underCI();

// While it lives, a call that waits for ever or fills the memory ends the test program (killed
// after `seconds`, or out of memory past 512 MiB more than it holds now) instead of hanging the
// suite or the machine.
class RunawayGuard {
public:
    explicit RunawayGuard(unsigned seconds = 20);
    ~RunawayGuard();
    RunawayGuard(const RunawayGuard &) = delete;
    RunawayGuard &operator=(const RunawayGuard &) = delete;

private:
    unsigned long long m_oldLimit;
};

} // namespace TestSupport

// A test that cannot run here for want of something the install script provides skips with the
// reason, and fails under CI, where it must run.
#define VEMMIT_SKIP_OR_FAIL_UNDER_CI(reason)                                                                           \
    do {                                                                                                               \
        if (TestSupport::underCI())                                                                                    \
            QFAIL(reason);                                                                                             \
        QSKIP(reason);                                                                                                 \
    } while (false)

#define VEMMIT_TEST(Class)                                                                                             \
    static const TestSupport::Registration registration_##Class(#Class,                                                \
                                                                [] { return std::unique_ptr<QObject>(new Class); });
