#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

// The audio output's connection to the sound server, made again when it is missing.
//
// Qt Multimedia 6.4 connects to the server twice, once for the list of devices and once for
// playing, each connection the first time it is needed and kept for the whole process. If no
// server answers then, it never tries again; if the server goes away, it tries once three seconds
// later and, if that fails, never again: every later sound would be lost for the rest of the run.
// Qt's engines have the means to connect again, their slots onContextFailed (drops what is left
// of the connection) and prepare (connects), but Qt does not publish the engines: they are found
// as Qt makes them, through QtCore's hook for new QObjects (the one debugging tools use). Without
// them everything works as before, only without connecting again.
class OutputLink : public QObject {
    Q_OBJECT

public:
    static OutputLink &instance();

    // Runs fn, which asks Qt Multimedia for the devices or plays, and takes note of the engines
    // Qt makes meanwhile.
    void watch(const std::function<void()> &fn);

    // A sound has started: every engine is connected.
    void started();

    // Connects again, at once, each engine not known to be connected (a connection that is up is
    // never touched). False if there is none to ask.
    bool reconnect();

private slots:
    void onConnectionLost();

private:
    OutputLink();
    void adopt(const QList<QObject *> &made);

    struct Engine {
        QPointer<QObject> object;
        bool connected = false;
    };
    QList<Engine> m_engines;
};
