#pragma once

#include "platform/Timer.h"

class QxSearchFieldSupportInterface;

// The search field's caret blink timer: off until started, then every 800 ms it has its
// field toggle the caret.
class QxSearchFieldSupportTimer : public Timer {
    Q_OBJECT
public:
    explicit QxSearchFieldSupportTimer(QxSearchFieldSupportInterface *caller, QObject *parent = nullptr);

    void Start();
    void Stop();

protected:
    void Event_Action() override;

private:
    QxSearchFieldSupportInterface *caller; // the field that owns the timer
};
