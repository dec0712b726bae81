#include "platform/audio/SoundPlayback.h"

#include "platform/audio/OutputLink.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QCoreApplication>
#include <QMediaDevices>

#include <algorithm>

QList<SoundPlayback *> SoundPlayback::s_playing;

namespace {

// Time after the last sample was handed over for the output to play out what it still holds.
constexpr int kDrainMarginMs = 150;
// A stalled output must not keep a playback (and its samples) forever.
constexpr qint64 kStallMarginMs = 5000;

} // namespace

// What the program calls once it has loaded this module.
extern "C" Q_DECL_EXPORT bool vemmit_sound_start(const QByteArray &pcm, int sampleRate, int channels, int volume)
{
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(channels);
    format.setSampleFormat(QAudioFormat::Int16);
    return SoundPlayback::start(pcm, format, volume);
}

extern "C" Q_DECL_EXPORT int vemmit_sound_active()
{
    return SoundPlayback::active();
}

extern "C" Q_DECL_EXPORT void vemmit_sound_end_all()
{
    SoundPlayback::endAll();
}

bool SoundPlayback::start(const QByteArray &pcm, const QAudioFormat &format, int volume)
{
    OutputLink &link = OutputLink::instance();
    Outcome outcome = Outcome::NoServer;
    link.watch([&] { outcome = tryStart(pcm, format, volume); });
    // No server answered the last time, or it has gone away since: each sound connects again.
    if (outcome == Outcome::NoServer && link.reconnect())
        link.watch([&] { outcome = tryStart(pcm, format, volume); });
    if (outcome != Outcome::Started)
        return false;
    link.started();
    return true;
}

SoundPlayback::Outcome SoundPlayback::tryStart(const QByteArray &pcm, const QAudioFormat &format, int volume)
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return Outcome::NoServer;
    if (!device.isFormatSupported(format))
        return Outcome::Refused;

    auto *playback = new SoundPlayback(pcm, format);
    playback->m_sink = new QAudioSink(device, format, playback);
    if (volume >= 0)
        playback->m_sink->setVolume(std::clamp(volume, 0, 100) / 100.0);
    connect(playback->m_sink, &QAudioSink::stateChanged, playback, &SoundPlayback::onStateChanged);
    playback->m_sink->start(&playback->m_buffer);
    if (playback->m_sink->error() != QAudio::NoError) {
        // The devices Qt lists outlive the connection they came from.
        delete playback;
        return Outcome::NoServer;
    }
    playback->m_endTimer.start(static_cast<int>(format.durationForBytes(pcm.size()) / 1000 + kStallMarginMs));
    return Outcome::Started;
}

SoundPlayback::SoundPlayback(const QByteArray &pcm, const QAudioFormat &format)
    : QObject(QCoreApplication::instance()), m_format(format), m_pcm(pcm)
{
    s_playing.append(this);
    m_buffer.setBuffer(&m_pcm);
    m_buffer.open(QIODevice::ReadOnly);
    m_endTimer.setSingleShot(true);
    connect(&m_endTimer, &QTimer::timeout, this, &SoundPlayback::finish);
}

SoundPlayback::~SoundPlayback()
{
    if (m_sink) {
        // Stop before the buffer it reads from goes.
        m_sink->disconnect(this);
        m_sink->stop();
        delete m_sink;
    }
    s_playing.removeOne(this);
}

void SoundPlayback::endAll()
{
    while (!s_playing.isEmpty())
        delete s_playing.constLast();
}

void SoundPlayback::onStateChanged()
{
    if (m_finishing)
        return;
    switch (m_sink->state()) {
    case QAudio::IdleState: {
        if (!m_buffer.atEnd())
            return; // an underrun mid-sound; the output catches up by itself
        // Everything has been handed over; let the output play out what it still holds.
        const qint64 held = std::max<qint64>(0, m_sink->bufferSize() - m_sink->bytesFree());
        m_endTimer.start(static_cast<int>(m_format.durationForBytes(held) / 1000 + kDrainMarginMs));
        break;
    }
    case QAudio::StoppedState:
        if (m_sink->error() != QAudio::NoError)
            finish();
        break;
    default:
        break;
    }
}

void SoundPlayback::finish()
{
    if (m_finishing)
        return;
    m_finishing = true;
    m_endTimer.stop();
    deleteLater();
}
