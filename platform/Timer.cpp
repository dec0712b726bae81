/*
 * Wraps a QTimer whose run state follows m_mode; each timeout passes through fire to Event_Action.
 */
#include "platform/Timer.h"

#include <algorithm>

Timer::Timer(QObject *parent) : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(m_period);
    connect(&m_timer, &QTimer::timeout, this, &Timer::fire);
}

void Timer::setMode(int mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    if (mode == ModeOff) {
        m_timer.stop();
        return;
    }
    m_timer.setSingleShot(mode == ModeSingle);
    m_timer.start();
}

void Timer::setPeriod(int milliseconds)
{
    m_period = std::max(0, milliseconds);
    m_timer.setInterval(m_period);
}

void Timer::fire()
{
    // Turned off before the handler runs, so that Event_Action can rearm with setMode(ModeSingle);
    // otherwise setMode would see no change and return.
    if (m_mode == ModeSingle)
        m_mode = ModeOff;
    Event_Action();
}
