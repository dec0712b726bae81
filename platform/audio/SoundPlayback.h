#pragma once

#include <QAudioFormat>
#include <QBuffer>
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTimer>

class QAudioSink;

// One sound playing through the default audio output. It owns its samples and its sink and
// deletes itself once the output has played them out (or failed), so whoever started it need
// not keep anything alive.
class SoundPlayback : public QObject {
public:
    // False (and nothing started) if there is no audio output or it refuses the format. Without
    // a server (none answered yet, or it went away), it connects again first.
    static bool start(const QByteArray &pcm, const QAudioFormat &format, int volume);

    static int active() { return static_cast<int>(s_playing.size()); }

    // Stops and deletes every playback at once, as the program ends.
    static void endAll();

    ~SoundPlayback() override;

private:
    enum class Outcome { Started, Refused, NoServer };
    static Outcome tryStart(const QByteArray &pcm, const QAudioFormat &format, int volume);

    SoundPlayback(const QByteArray &pcm, const QAudioFormat &format);
    void onStateChanged();
    void finish();

    static QList<SoundPlayback *> s_playing;

    QAudioFormat m_format;
    QByteArray m_pcm;
    QBuffer m_buffer;
    QAudioSink *m_sink = nullptr;
    QTimer m_endTimer;
    bool m_finishing = false;
};
