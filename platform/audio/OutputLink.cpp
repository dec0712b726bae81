#include "platform/audio/OutputLink.h"

#include <QMetaObject>

#include <atomic>
#include <cstring>
#include <utility>

// QtCore's hook table for debugging tools: [0] its version, [1] its size, [3] called as each
// QObject is made, [4] as each is destroyed.
extern quintptr qtHookData[];

namespace {

enum : int { HookDataVersion = 0, HookDataSize = 1, AddQObject = 3, RemoveQObject = 4 };
using ObjectHook = void (*)(QObject *);

// Collects the QObjects made on this thread while it lives (one at a time; one made inside
// another collects nothing and leaves it to the outer).
class Capture {
public:
    // `home` stands for the thread whose objects are collected: the one it belongs to.
    explicit Capture(const QObject *home) : m_home(home)
    {
        if (s_active.load() || qtHookData[HookDataVersion] < 1 || qtHookData[HookDataSize] <= RemoveQObject)
            return;
        s_prevAdd = qtHookData[AddQObject];
        s_prevRemove = qtHookData[RemoveQObject];
        s_active.store(this);
        qtHookData[AddQObject] = reinterpret_cast<quintptr>(&added);
        qtHookData[RemoveQObject] = reinterpret_cast<quintptr>(&removed);
    }
    ~Capture() { end(); }
    Capture(const Capture &) = delete;
    Capture &operator=(const Capture &) = delete;

    static bool running() { return s_active.load() != nullptr; }

    // Stops collecting; the objects made meanwhile that still exist.
    QList<QObject *> end()
    {
        if (s_active.load() == this) {
            qtHookData[AddQObject] = s_prevAdd;
            qtHookData[RemoveQObject] = s_prevRemove;
            s_active.store(nullptr);
        }
        return std::exchange(m_made, {});
    }

private:
    static void added(QObject *object)
    {
        Capture *capture = s_active.load();
        if (capture && object->thread() == capture->m_home->thread())
            capture->m_made.append(object);
        if (s_prevAdd)
            reinterpret_cast<ObjectHook>(s_prevAdd)(object);
    }
    static void removed(QObject *object)
    {
        Capture *capture = s_active.load();
        if (capture && object->thread() == capture->m_home->thread())
            capture->m_made.removeAll(object);
        if (s_prevRemove)
            reinterpret_cast<ObjectHook>(s_prevRemove)(object);
    }

    static inline std::atomic<Capture *> s_active = nullptr;
    static inline quintptr s_prevAdd = 0;
    static inline quintptr s_prevRemove = 0;
    // Objects made on the sound server library's own threads are not ours to collect.
    const QObject *m_home = nullptr;
    QList<QObject *> m_made;
};

bool isA(const QObject *object, const char *className)
{
    return std::strcmp(object->metaObject()->className(), className) == 0;
}

// An engine that lets its connection go sets a timer to connect again three seconds later. That
// retry would connect a second time over a connection made meanwhile and leave the first behind
// (a thread and a connection for good): the retries are ours alone.
void dropRetries(const QList<QObject *> &made)
{
    for (QObject *object : made) {
        if (isA(object, "QSingleShotTimer"))
            delete object;
    }
}

} // namespace

OutputLink &OutputLink::instance()
{
    static OutputLink *link = new OutputLink;
    return *link;
}

// Kept to the end of the process, like the engines it looks after.
OutputLink::OutputLink() = default;

void OutputLink::watch(const std::function<void()> &fn)
{
    Capture capture(this);
    fn();
    adopt(capture.end());
}

void OutputLink::adopt(const QList<QObject *> &made)
{
    bool found = false;
    for (QObject *object : made) {
        if (!isA(object, "QPulseAudioEngine"))
            continue;
        m_engines.append({object, false});
        connect(object, SIGNAL(contextFailed()), this, SLOT(onConnectionLost()));
        found = true;
    }
    // An engine that found no server as it was made may have set its retry.
    if (found)
        dropRetries(made);
}

void OutputLink::started()
{
    for (Engine &engine : m_engines)
        engine.connected = true;
}

bool OutputLink::reconnect()
{
    m_engines.removeIf([](const Engine &engine) { return engine.object.isNull(); });
    Capture capture(this);
    bool asked = false;
    for (const Engine &engine : std::as_const(m_engines)) {
        if (engine.connected)
            continue;
        // Drops what may be left of the connection (nothing, as a rule), then connects.
        QMetaObject::invokeMethod(engine.object, "onContextFailed", Qt::DirectConnection);
        QMetaObject::invokeMethod(engine.object, "prepare", Qt::DirectConnection);
        asked = true;
    }
    dropRetries(capture.end());
    return asked;
}

void OutputLink::onConnectionLost()
{
    for (Engine &engine : m_engines) {
        if (engine.object == sender())
            engine.connected = false;
    }
    // The server went away: the engine lets its connection go and sets its retry once this
    // returns. Our own reconnect collects that itself.
    if (Capture::running())
        return;
    auto *capture = new Capture(this);
    QMetaObject::invokeMethod(
        this,
        [capture] {
            dropRetries(capture->end());
            delete capture;
        },
        Qt::QueuedConnection);
}
