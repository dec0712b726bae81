/*
 * Paces the caret's blink: the constructor sets the period once, and starting or stopping only
 * switches the timer's mode, leaving the period as it is.
 */
#include "controls/QxSearchFieldSupportTimer.h"

#include "controls/QxSearchFieldSupportInterface.h"

QxSearchFieldSupportTimer::QxSearchFieldSupportTimer(QxSearchFieldSupportInterface *caller_, QObject *parent)
    : Timer(parent), caller(caller_)
{
    setMode(ModeOff);
    setPeriod(800);
}

void QxSearchFieldSupportTimer::Start()
{
    setMode(ModeMultiple);
}

void QxSearchFieldSupportTimer::Stop()
{
    setMode(ModeOff);
}

void QxSearchFieldSupportTimer::Event_Action()
{
    caller->ToggleChariot();
}
