#pragma once

#include <QAudioFormat>
#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

// The framework's sound: a decoded sound file that plays asynchronously through the default
// audio output. Playing hands the samples to a playback of their own, so a Sound may be dropped
// at once and still play to its end.
class Sound {
public:
    // FolderItem.OpenAsSound: decodes the file (AIFF, WAV, ...); null if it is missing or not
    // a sound.
    static std::unique_ptr<Sound> Open(const QString &path);

    // 0 to 100 (clamped); -1 leaves the output's own volume alone, as a new Sound does.
    void setVolume(int volume);
    int Volume() const { return m_volume; }

    // Starts playback and returns at once. Without an audio output, or if the output refuses
    // the sound, it beeps instead.
    void Play();

    const QString &path() const { return m_path; }
    const QAudioFormat &format() const { return m_format; }
    // Decoded PCM, interleaved, in format().
    const QByteArray &data() const { return m_pcm; }
    qint64 durationMs() const;

    // Playbacks started and not yet finished (each ends on its own).
    static int activePlaybacks();

    // Test hooks: called on every Play (before any output is touched) and every Beep.
    static std::function<void(const Sound &)> onPlay;
    static std::function<void()> onBeep;

private:
    Sound() = default;

    QString m_path;
    QAudioFormat m_format;
    QByteArray m_pcm;
    int m_volume = -1;
};

// The system's alert sound.
void Beep();
