#include "platform/Sound.h"

#include "platform/SoundPlayback.h"

#include <QApplication>
#include <QFile>

#include <sndfile.h>

#include <algorithm>

std::function<void(const Sound &)> Sound::onPlay;
std::function<void()> Sound::onBeep;

namespace {

// Far beyond any alert sound; keeps a bogus header from asking for gigabytes.
constexpr sf_count_t kMaxSampleBytes = sf_count_t(256) * 1024 * 1024;

} // namespace

std::unique_ptr<Sound> Sound::Open(const QString &path)
{
    if (path.isEmpty())
        return nullptr;
    SF_INFO info{};
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file)
        return nullptr;
    std::unique_ptr<Sound> sound;
    if (info.frames > 0 && info.channels > 0 && info.channels <= 8 && info.samplerate > 0 &&
        info.frames * info.channels * sf_count_t(sizeof(short)) <= kMaxSampleBytes) {
        sound.reset(new Sound);
        sound->m_path = path;
        sound->m_format.setSampleRate(info.samplerate);
        sound->m_format.setChannelCount(info.channels);
        sound->m_format.setSampleFormat(QAudioFormat::Int16);
        sound->m_pcm.resize(static_cast<qsizetype>(info.frames * info.channels) * qsizetype(sizeof(short)));
        const sf_count_t read = sf_readf_short(file, reinterpret_cast<short *>(sound->m_pcm.data()), info.frames);
        if (read <= 0)
            sound.reset();
        else
            sound->m_pcm.truncate(static_cast<qsizetype>(read * info.channels) * qsizetype(sizeof(short)));
    }
    sf_close(file);
    return sound;
}

void Sound::setVolume(int volume)
{
    m_volume = volume < 0 ? -1 : std::min(volume, 100);
}

qint64 Sound::durationMs() const
{
    return m_format.durationForBytes(m_pcm.size()) / 1000;
}

void Sound::Play()
{
    if (onPlay)
        onPlay(*this);
    if (!SoundPlayback::start(m_pcm, m_format, m_volume))
        Beep();
}

int Sound::activePlaybacks()
{
    return SoundPlayback::active();
}

void Beep()
{
    if (Sound::onBeep)
        Sound::onBeep();
    QApplication::beep();
}
