/*
 * Converts Qt's milliseconds to sixtieths of a second, rounding down.
 */
#include "platform/Ticks.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStyleHints>

int Ticks()
{
    static QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    // Multiplying first keeps the fraction: 50 ms gives 3, where dividing first would give 0.
    return static_cast<int>(started.elapsed() * 60 / 1000);
}

int GetDblTime()
{
    return QGuiApplication::styleHints()->mouseDoubleClickInterval() * 60 / 1000;
}
