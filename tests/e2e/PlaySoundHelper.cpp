// Plays one alert sound the way the alert pass does and waits for it to end, so that an
// end-to-end test can record what reaches the audio server.
// Usage: vemmit_playsound <name> <volume>; exit 0 once played, 3 if it beeped instead.
#include "app/Globals.h"
#include "platform/Sound.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <name> <volume>\n", argv[0]);
        return 2;
    }
    bool beeped = false;
    Sound::onBeep = [&] { beeped = true; };

    QElapsedTimer timer;
    timer.start();
    Globals::PlaySound(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]).toInt());
    std::printf("returned after %lld ms\n", static_cast<long long>(timer.elapsed()));

    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (Sound::activePlaybacks() == 0)
            QApplication::exit(beeped ? 3 : 0);
    });
    poll.start(50);
    return QApplication::exec();
}
