/*
 * Answers modifier queries from the innermost live EventScope or, when there is none, from the
 * keyboard itself; each scope saves the state it replaces and restores it, so nested scopes must
 * end in reverse order.
 */
#include "platform/Keyboard.h"

#include <QGuiApplication>

namespace Keyboard {

namespace {

bool g_inEvent = false;
Qt::KeyboardModifiers g_eventModifiers;

Qt::KeyboardModifiers current()
{
    return g_inEvent ? g_eventModifiers : QGuiApplication::queryKeyboardModifiers();
}

} // namespace

bool AsyncCommandKey()
{
    return current().testFlag(Qt::ControlModifier);
}

bool AsyncShiftKey()
{
    return current().testFlag(Qt::ShiftModifier);
}

EventScope::EventScope(Qt::KeyboardModifiers modifiers) : m_hadOuter(g_inEvent), m_outer(g_eventModifiers)
{
    g_inEvent = true;
    g_eventModifiers = modifiers;
}

EventScope::~EventScope()
{
    g_inEvent = m_hadOuter;
    g_eventModifiers = m_outer;
}

} // namespace Keyboard
