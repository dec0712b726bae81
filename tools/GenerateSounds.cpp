// Synthesises the fourteen alert sounds as 16-bit mono AIFF at 44.1 kHz. Each is short (under a
// second), has its own character, fades in and out to avoid clicks, and is normalised below full
// scale so it never clips.
#include "Generators.h"

#include <QDir>

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kTwoPi = 2 * std::numbers::pi;

using Samples = std::vector<double>;

Samples silence(double seconds)
{
    return Samples(static_cast<size_t>(seconds * kRate), 0.0);
}

double t(size_t i)
{
    return static_cast<double>(i) / kRate;
}

// Adds a decaying tone with a few harmonics (amplitude of harmonic k = weights[k - 1]).
void addTone(Samples &s, double start, double length, double freq, double decay, std::vector<double> weights,
             double gain = 1.0)
{
    const size_t from = static_cast<size_t>(start * kRate);
    const size_t n = static_cast<size_t>(length * kRate);
    for (size_t i = 0; i < n && from + i < s.size(); ++i) {
        const double x = t(i);
        double v = 0;
        for (size_t k = 0; k < weights.size(); ++k)
            v += weights[k] * std::sin(kTwoPi * freq * static_cast<double>(k + 1) * x);
        s[from + i] += gain * v * std::exp(-decay * x);
    }
}

// Adds a tone whose frequency follows `freqAt(x)` (x in seconds from its start).
void addSweep(Samples &s, double start, double length, const std::function<double(double)> &freqAt,
              const std::function<double(double)> &ampAt, std::vector<double> weights)
{
    const size_t from = static_cast<size_t>(start * kRate);
    const size_t n = static_cast<size_t>(length * kRate);
    double phase = 0;
    for (size_t i = 0; i < n && from + i < s.size(); ++i) {
        const double x = t(i);
        phase += kTwoPi * freqAt(x) / kRate;
        double v = 0;
        for (size_t k = 0; k < weights.size(); ++k)
            v += weights[k] * std::sin(phase * static_cast<double>(k + 1));
        s[from + i] += ampAt(x) * v;
    }
}

// Short linear fades at both ends, then a peak of 0.8 of full scale.
void finish(Samples &s)
{
    const size_t fade = std::min<size_t>(s.size() / 2, kRate / 200);
    for (size_t i = 0; i < fade; ++i) {
        const double g = static_cast<double>(i) / static_cast<double>(fade);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
    double peak = 0;
    for (double v : s)
        peak = std::max(peak, std::abs(v));
    if (peak > 0)
        for (double &v : s)
            v *= 0.8 / peak;
}

Samples basso()
{
    // A low, dull knock.
    Samples s = silence(0.55);
    addTone(s, 0, 0.55, 98, 7, {1.0, 0.6, 0.35, 0.2});
    return s;
}

Samples blow()
{
    // A breathy note: filtered noise over a soft tone that swells and dies.
    Samples s = silence(0.7);
    std::mt19937 rng(7);
    std::normal_distribution<double> noise(0, 1);
    double lp = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double x = t(i);
        const double env = std::sin(std::numbers::pi * x / 0.7);
        lp += 0.08 * (noise(rng) - lp);
        s[i] = env * env * (0.7 * std::sin(kTwoPi * 520 * x) + 0.25 * std::sin(kTwoPi * 1040 * x) + 0.9 * lp);
    }
    return s;
}

Samples bottle()
{
    // A hollow "blup": a resonance that bends up as it fades.
    Samples s = silence(0.4);
    addSweep(
        s, 0, 0.4, [](double x) { return 620 + 180 * x / 0.4; }, [](double x) { return std::exp(-11 * x); },
        {1.0, 0.15});
    return s;
}

Samples frog()
{
    // Two croaks: a buzzy low note chopped by a fast flutter.
    Samples s = silence(0.75);
    for (double start : {0.0, 0.38}) {
        addSweep(
            s, start, 0.3, [](double) { return 140; },
            [](double x) { return std::sin(std::numbers::pi * x / 0.3) * (0.5 + 0.5 * std::sin(kTwoPi * 32 * x)); },
            {1.0, 0.8, 0.6, 0.45, 0.3, 0.2});
    }
    return s;
}

Samples funk()
{
    // A falling "bwow".
    Samples s = silence(0.5);
    addSweep(
        s, 0, 0.5, [](double x) { return 420 - 240 * x / 0.5; }, [](double x) { return std::exp(-4 * x); },
        {1.0, 0.7, 0.45, 0.3});
    return s;
}

Samples glass()
{
    // A struck glass: a bright partial and its inharmonic overtone ringing out.
    Samples s = silence(0.9);
    addTone(s, 0, 0.9, 1760, 5, {1.0});
    addTone(s, 0, 0.9, 1760 * 2.76, 9, {1.0}, 0.35);
    addTone(s, 0, 0.9, 1760 * 5.4, 16, {1.0}, 0.15);
    return s;
}

Samples hero()
{
    // A rising fanfare of three notes.
    Samples s = silence(0.9);
    const double notes[] = {523.25, 659.25, 783.99};
    for (int i = 0; i < 3; ++i)
        addTone(s, i * 0.17, i == 2 ? 0.56 : 0.2, notes[i], i == 2 ? 3.5 : 6, {1.0, 0.5, 0.3, 0.15});
    return s;
}

Samples morse()
{
    // Short-long-short in a clean beep.
    Samples s = silence(0.72);
    double at = 0;
    for (double len : {0.08, 0.24, 0.08}) {
        const size_t from = static_cast<size_t>(at * kRate);
        const size_t n = static_cast<size_t>(len * kRate);
        const size_t ramp = kRate / 400;
        for (size_t i = 0; i < n; ++i) {
            const double edge = std::min({1.0, static_cast<double>(i) / ramp, static_cast<double>(n - i) / ramp});
            s[from + i] = edge * std::sin(kTwoPi * 880 * t(i));
        }
        at += len + 0.08;
    }
    return s;
}

Samples ping()
{
    // A pure high note that dies away.
    Samples s = silence(0.8);
    addTone(s, 0, 0.8, 1318.5, 6, {1.0, 0.08});
    return s;
}

Samples pop()
{
    // A very short pop whose pitch drops at once.
    Samples s = silence(0.12);
    addSweep(
        s, 0, 0.12, [](double x) { return 900 * std::exp(-30 * x) + 150; }, [](double x) { return std::exp(-40 * x); },
        {1.0, 0.3});
    return s;
}

Samples purr()
{
    // A low rumble with a fast tremolo.
    Samples s = silence(0.8);
    addSweep(
        s, 0, 0.8, [](double) { return 75; },
        [](double x) { return std::sin(std::numbers::pi * x / 0.8) * (0.55 + 0.45 * std::sin(kTwoPi * 24 * x)); },
        {1.0, 0.7, 0.5, 0.35, 0.25});
    return s;
}

Samples sosumi()
{
    // Two plucked notes, high then low (a short string synthesis).
    Samples s = silence(0.7);
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> noise(-1, 1);
    const struct {
        double start, freq;
    } plucks[] = {{0.0, 1046.5}, {0.14, 784.0}};
    for (const auto &pluck : plucks) {
        const size_t period = static_cast<size_t>(kRate / pluck.freq);
        std::vector<double> line(period);
        for (double &v : line)
            v = noise(rng);
        // Smoothing the initial burst takes the hiss off the attack.
        for (int pass = 0; pass < 3; ++pass)
            for (size_t k = 1; k < period; ++k)
                line[k] = 0.5 * (line[k] + line[k - 1]);
        const size_t from = static_cast<size_t>(pluck.start * kRate);
        for (size_t i = 0; from + i < s.size(); ++i) {
            const size_t k = i % period;
            const double out = line[k];
            line[k] = 0.996 * 0.5 * (line[k] + line[(k + 1) % period]);
            s[from + i] += out;
        }
    }
    return s;
}

Samples submarine()
{
    // A sonar ping with a fainter echo.
    Samples s = silence(0.95);
    addTone(s, 0, 0.95, 587.3, 4.5, {1.0, 0.05});
    addTone(s, 0.32, 0.63, 587.3, 6, {1.0}, 0.3);
    return s;
}

Samples tink()
{
    // A tiny metallic tap.
    Samples s = silence(0.2);
    addTone(s, 0, 0.2, 3520, 28, {1.0});
    addTone(s, 0, 0.2, 3520 * 1.51, 40, {1.0}, 0.4);
    return s;
}

bool writeAiff(const QString &path, const Samples &s)
{
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 1;
    info.format = SF_FORMAT_AIFF | SF_FORMAT_PCM_16;
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file) {
        std::fprintf(stderr, "vemmit_resgen: cannot write %s: %s\n", qPrintable(path), sf_strerror(nullptr));
        return false;
    }
    std::vector<short> pcm(s.size());
    std::transform(s.begin(), s.end(), pcm.begin(),
                   [](double v) { return static_cast<short>(std::lround(std::clamp(v, -1.0, 1.0) * 32767)); });
    const sf_count_t written = sf_write_short(file, pcm.data(), static_cast<sf_count_t>(pcm.size()));
    sf_close(file);
    return written == static_cast<sf_count_t>(pcm.size());
}

} // namespace

namespace Generators {

bool WriteSounds(const QString &folder)
{
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "vemmit_resgen: cannot make %s\n", qPrintable(folder));
        return false;
    }
    const struct {
        const char *name;
        Samples (*make)();
    } sounds[] = {
        {"Basso", basso}, {"Blow", blow},     {"Bottle", bottle},       {"Frog", frog}, {"Funk", funk},
        {"Glass", glass}, {"Hero", hero},     {"Morse", morse},         {"Ping", ping}, {"Pop", pop},
        {"Purr", purr},   {"Sosumi", sosumi}, {"Submarine", submarine}, {"Tink", tink},
    };
    bool ok = true;
    for (const auto &sound : sounds) {
        Samples s = sound.make();
        finish(s);
        ok = writeAiff(folder + QLatin1Char('/') + QString::fromUtf8(sound.name) + QStringLiteral(".aiff"), s) && ok;
    }
    return ok;
}

} // namespace Generators
