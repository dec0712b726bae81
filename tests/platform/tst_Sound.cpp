/*
 * Checks how Sound loads AIFF files, holds a volume and plays. Before each test, init installs a
 * beep hook that counts into m_beeps, and cleanup clears both static hooks, so a test sees its own
 * counts alone. The loading tests inspect decoded samples or hand Open unusable paths and bytes.
 * The playing test lets the sound object go at once and then follows the playback through the
 * static activePlaybacks count.
 */
#include "TestSupport.h"

#include "platform/Folders.h"
#include "platform/Sound.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class tst_Sound : public QObject {
    Q_OBJECT

    int m_beeps = 0;

private slots:
    void init()
    {
        m_beeps = 0;
        Sound::onBeep = [this] { ++m_beeps; };
    }
    void cleanup()
    {
        Sound::onBeep = nullptr;
        // A play hook may capture locals of the test that set it by reference, so it must be gone
        // before another test calls Play.
        Sound::onPlay = nullptr;
    }

    void decodesAiff()
    {
        auto sound = Sound::Open(Folders::Resource(QStringLiteral("Blow.aiff")));
        QVERIFY(sound);
        QCOMPARE(sound->format().sampleFormat(), QAudioFormat::Int16);
        QCOMPARE(sound->format().channelCount(), 1);
        QCOMPARE(sound->format().sampleRate(), 44100);
        QVERIFY(sound->durationMs() > 100 && sound->durationMs() < 3000);
        // Real samples, not silence.
        const auto *samples = reinterpret_cast<const qint16 *>(sound->data().constData());
        const qsizetype n = sound->data().size() / 2;
        int peak = 0;
        for (qsizetype i = 0; i < n; ++i)
            peak = std::max(peak, std::abs(int(samples[i])));
        QVERIFY(peak > 3000);
        QCOMPARE(sound->Volume(), -1);
    }

    void refusesWhatIsNotASound_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("text") << QByteArray("Blow=True\n");
        // The explicit length of 16 is needed because the bytes hold zeros, where a plain C string
        // would end. The literal is split since \x00 followed by A would be read as one longer hex
        // escape.
        QTest::newRow("truncated AIFF header") << QByteArray("FORM\x00\x00\x10\x00"
                                                             "AIFFCOMM",
                                                             16);
    }
    void refusesWhatIsNotASound()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.aiff"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        QVERIFY(!Sound::Open(path));
        QVERIFY(!Sound::Open(dir.filePath(QStringLiteral("missing.aiff"))));
        QVERIFY(!Sound::Open(dir.path()));
        QVERIFY(!Sound::Open(QString()));
    }

    void volumeIsClampedOrLeftAlone()
    {
        auto sound = Sound::Open(Folders::Resource(QStringLiteral("Tink.aiff")));
        QVERIFY(sound);
        sound->setVolume(100);
        QCOMPARE(sound->Volume(), 100);
        sound->setVolume(250);
        QCOMPARE(sound->Volume(), 100);
        sound->setVolume(-1);
        QCOMPARE(sound->Volume(), -1);
    }

    // With or without an audio output: Play returns at once, the sound may be dropped at once,
    // and the playback (if one started) ends by itself. Without an output it beeps instead.
    void playsAsynchronouslyAndEndsByItself()
    {
        int plays = 0;
        Sound::onPlay = [&](const Sound &s) {
            ++plays;
            QCOMPARE(s.Volume(), 40);
        };
        qint64 duration = 0;
        QElapsedTimer timer;
        timer.start();
        {
            auto sound = Sound::Open(Folders::Resource(QStringLiteral("Submarine.aiff")));
            QVERIFY(sound);
            duration = sound->durationMs();
            sound->setVolume(40);
            sound->Play();
        }
        // The time covers Open, Play and the release of the sound; for a 1000 ms sound it must
        // stay under 500 ms, so a blocking Play fails.
        QVERIFY2(timer.elapsed() < duration / 2, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(plays, 1);
        // Exactly one of the two must hold: one playback is running, or the beep fallback fired
        // once. Both or neither fails.
        QVERIFY((Sound::activePlaybacks() == 1) != (m_beeps == 1));
        QTRY_COMPARE_WITH_TIMEOUT(Sound::activePlaybacks(), 0, int(duration) + 7000);
    }
};

VEMMIT_TEST(tst_Sound)
#include "tst_Sound.moc"
