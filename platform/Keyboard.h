#pragma once

#include <Qt>

// The framework's keyboard state. While a key event is being handled the modifiers of that
// event stand for the keyboard; at any other time the keyboard is asked. Command is Ctrl here.
namespace Keyboard {

bool AsyncCommandKey();
bool AsyncShiftKey();

// Makes the modifiers of the key event being handled the keyboard's state for its lifetime.
class EventScope {
public:
    explicit EventScope(Qt::KeyboardModifiers modifiers);
    ~EventScope();
    EventScope(const EventScope &) = delete;
    EventScope &operator=(const EventScope &) = delete;

private:
    bool m_hadOuter;
    Qt::KeyboardModifiers m_outer;
};

} // namespace Keyboard
