// Plays alert sounds the way the alert pass does and waits for each to end, so that an
// end-to-end test can record what reaches the audio server.
// Usage: vemmit_playsound <name> <volume>; exit 0 once played, 3 if it beeped instead.
//        vemmit_playsound -   reads "<name> <volume>" lines and plays each in the same process,
//                             answering "played" or "beeped" once it has ended; exit 0 at the end.
#include "app/Globals.h"
#include "platform/Sound.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const bool lines = argc == 2 && qstrcmp(argv[1], "-") == 0;
    if (argc != 3 && !lines) {
        std::fprintf(stderr, "usage: %s <name> <volume> | -\n", argv[0]);
        return 2;
    }
    bool beeped = false;
    Sound::onBeep = [&] { beeped = true; };
    bool playing = false;

    auto play = [&](const QString &name, int volume) {
        beeped = false;
        playing = true;
        QElapsedTimer timer;
        timer.start();
        Globals::PlaySound(name, volume);
        std::printf("returned after %lld ms\n", static_cast<long long>(timer.elapsed()));
        std::fflush(stdout);
    };

    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (!playing || Sound::activePlaybacks() != 0)
            return;
        playing = false;
        if (!lines) {
            QApplication::exit(beeped ? 3 : 0);
            return;
        }
        std::printf("%s\n", beeped ? "beeped" : "played");
        std::fflush(stdout);
    });
    poll.start(50);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    if (lines) {
        QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
            char buffer[256];
            const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (got <= 0) {
                input.setEnabled(false);
                QApplication::exit(0);
                return;
            }
            pending.append(buffer, got);
            qsizetype end;
            while ((end = pending.indexOf('\n')) >= 0) {
                const QList<QByteArray> words = pending.left(end).simplified().split(' ');
                pending.remove(0, end + 1);
                if (words.size() == 2)
                    play(QString::fromLocal8Bit(words[0]), words[1].toInt());
            }
        });
    } else {
        input.setEnabled(false);
        play(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]).toInt());
    }
    return QApplication::exec();
}
