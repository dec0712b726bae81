#include "platform/Sound.h"

#include <QApplication>
#include <QFile>
#include <QLibrary>

#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

std::function<void(const Sound &)> Sound::onPlay;
std::function<void()> Sound::onBeep;

namespace {

// Far beyond any alert sound; keeps a bogus header from asking for gigabytes.
constexpr sf_count_t kMaxSampleBytes = sf_count_t(256) * 1024 * 1024;

// libsndfile and the audio output (Qt Multimedia and the sound server's client) are loaded when
// the first sound is decoded or played, not at every start of the program.
struct SndFile {
    decltype(&sf_open) open = nullptr;
    decltype(&sf_readf_short) readShort = nullptr;
    decltype(&sf_close) close = nullptr;
};

const SndFile &sndFile()
{
    static const SndFile functions = [] {
        SndFile f;
        QLibrary library(QStringLiteral("sndfile"), 1);
        library.setLoadHints(QLibrary::PreventUnloadHint);
        if (library.load()) {
            f.open = reinterpret_cast<decltype(&sf_open)>(library.resolve("sf_open"));
            f.readShort = reinterpret_cast<decltype(&sf_readf_short)>(library.resolve("sf_readf_short"));
            f.close = reinterpret_cast<decltype(&sf_close)>(library.resolve("sf_close"));
        }
        if (!f.open || !f.readShort || !f.close)
            f = SndFile();
        return f;
    }();
    return functions;
}

struct AudioOutput {
    bool (*start)(const QByteArray &pcm, int sampleRate, int channels, int volume) = nullptr;
    int (*active)() = nullptr;
    void (*endAll)() = nullptr;
};

AudioOutput g_output;

// Playbacks end while the application object and the audio output are whole, not as the
// application's children after it has gone.
void endPlaybacks()
{
    if (g_output.endAll)
        g_output.endAll();
}

// Qt Multimedia's connection to the sound server, a global of that library made as the first
// sound starts, cannot be taken down safely: its destructor disconnects on the main thread
// without holding the lock of the thread that serves the connection, so the server's client
// library aborts whenever that thread is handling a message at that moment (a device change,
// the end of a stream). Once the connection exists, the process ends without running the
// libraries' finalizers: this handler, registered after the connection was made, runs before
// its destructor would. By then the program has closed its windows and its database, every
// playback has ended and the application object is gone; the system closes the connection.
void endProcess(int status, void *)
{
    std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
    // Skipped along with the rest otherwise.
    __lsan_do_leak_check();
#endif
    ::_exit(status);
}

const AudioOutput &audioOutput()
{
    static const bool loaded = [] {
        QLibrary library(QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/vemmit/vemmit_sound.so"));
        // Qt Multimedia keeps state of its own until the process ends: the module stays for good.
        library.setLoadHints(QLibrary::PreventUnloadHint);
        if (!library.load())
            return false;
        g_output.start = reinterpret_cast<decltype(g_output.start)>(library.resolve("vemmit_sound_start"));
        g_output.active = reinterpret_cast<decltype(g_output.active)>(library.resolve("vemmit_sound_active"));
        g_output.endAll = reinterpret_cast<decltype(g_output.endAll)>(library.resolve("vemmit_sound_end_all"));
        if (!g_output.start || !g_output.active || !g_output.endAll)
            g_output = AudioOutput();
        else
            qAddPostRoutine(endPlaybacks);
        return g_output.start != nullptr;
    }();
    static_cast<void>(loaded);
    return g_output;
}

} // namespace

std::unique_ptr<Sound> Sound::Open(const QString &path)
{
    if (path.isEmpty())
        return nullptr;
    const SndFile &sf = sndFile();
    if (!sf.open)
        return nullptr;
    SF_INFO info{};
    SNDFILE *file = sf.open(QFile::encodeName(path).constData(), SFM_READ, &info);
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
        const sf_count_t read = sf.readShort(file, reinterpret_cast<short *>(sound->m_pcm.data()), info.frames);
        if (read <= 0)
            sound.reset();
        else
            sound->m_pcm.truncate(static_cast<qsizetype>(read * info.channels) * qsizetype(sizeof(short)));
    }
    sf.close(file);
    return sound;
}

void Sound::setVolume(int volume)
{
    m_volume = volume < 0 ? -1 : std::min(volume, 100);
}

qint64 Sound::durationMs() const
{
    const int frameBytes = m_format.bytesPerFrame();
    if (frameBytes <= 0 || m_format.sampleRate() <= 0)
        return 0;
    return qint64(1000) * (m_pcm.size() / frameBytes) / m_format.sampleRate();
}

void Sound::Play()
{
    if (onPlay)
        onPlay(*this);
    const AudioOutput &output = audioOutput();
    bool started = false;
    if (output.start) {
        started = output.start(m_pcm, m_format.sampleRate(), m_format.channelCount(), m_volume);
        // After the first start, which made the server connection (see endProcess).
        static const int registered = ::on_exit(endProcess, nullptr);
        static_cast<void>(registered);
    }
    if (!started)
        Beep();
}

int Sound::activePlaybacks()
{
    // Nothing can be playing before the output was loaded.
    return g_output.active ? g_output.active() : 0;
}

void Beep()
{
    if (Sound::onBeep)
        Sound::onBeep();
    QApplication::beep();
}
