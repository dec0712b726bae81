#pragma once

#include <QObject>
#include <QTimer>

// The framework's timer: Mode 0 is off, 1 fires once (and turns itself off), 2 fires every
// Period milliseconds. Each firing runs Event_Action on the event-loop thread.
class Timer : public QObject {
    Q_OBJECT
public:
    static constexpr int ModeOff = 0;
    static constexpr int ModeSingle = 1;
    static constexpr int ModeMultiple = 2;

    explicit Timer(QObject *parent = nullptr);

    int Mode() const { return m_mode; }
    // Setting the mode it already has leaves a running timer's phase alone.
    void setMode(int mode);
    int Period() const { return m_period; }
    void setPeriod(int milliseconds);

protected:
    virtual void Event_Action() {}

private:
    void fire();

    QTimer m_timer;
    int m_mode = ModeOff;
    int m_period = 1000;
};
