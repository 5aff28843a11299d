#include "assetgen/Synth.h"

#include "assetgen/Random.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <vector>

namespace assetgen {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kRate = kSampleRate;

std::size_t samplesFor(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }

/// A decaying sine: one vibrating mode of a struck body.
struct Mode {
    double freq;
    double decay;  // seconds to fall to 1/e
    double amp;
};

void addModes(std::vector<float>& out, double start, const std::vector<Mode>& modes, double attack)
{
    const std::size_t first = samplesFor(start);
    for (std::size_t i = first; i < out.size(); ++i) {
        const double t = static_cast<double>(i - first) / kRate;
        const double rise = attack > 0.0 && t < attack ? 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack) : 1.0;
        double s = 0.0;
        bool audible = false;
        for (const Mode& m : modes) {
            const double env = std::exp(-t / m.decay);
            if (env > 1e-4) {
                audible = true;
                s += m.amp * env * std::sin(kTwoPi * m.freq * t);
            }
        }
        if (!audible) {
            break;
        }
        out[i] += static_cast<float>(s * rise);
    }
}

/// Second-order filter (the usual audio cookbook forms).
class Biquad {
public:
    static Biquad bandPass(double freq, double q)
    {
        const double w = kTwoPi * freq / kRate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double a0 = 1.0 + alpha;
        return Biquad(alpha / a0, 0.0, -alpha / a0, -2.0 * std::cos(w) / a0, (1.0 - alpha) / a0);
    }
    static Biquad lowPass(double freq, double q)
    {
        const double w = kTwoPi * freq / kRate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double c = std::cos(w);
        const double a0 = 1.0 + alpha;
        return Biquad((1.0 - c) / 2.0 / a0, (1.0 - c) / a0, (1.0 - c) / 2.0 / a0, -2.0 * c / a0, (1.0 - alpha) / a0);
    }
    static Biquad highPass(double freq, double q)
    {
        const double w = kTwoPi * freq / kRate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double c = std::cos(w);
        const double a0 = 1.0 + alpha;
        return Biquad((1.0 + c) / 2.0 / a0, -(1.0 + c) / a0, (1.0 + c) / 2.0 / a0, -2.0 * c / a0, (1.0 - alpha) / a0);
    }

    double operator()(double x)
    {
        const double y = m_b0 * x + m_b1 * m_x1 + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
        m_x2 = m_x1;
        m_x1 = x;
        m_y2 = m_y1;
        m_y1 = y;
        return y;
    }

private:
    Biquad(double b0, double b1, double b2, double a1, double a2) : m_b0(b0), m_b1(b1), m_b2(b2), m_a1(a1), m_a2(a2) {}
    double m_b0, m_b1, m_b2, m_a1, m_a2;
    double m_x1 = 0.0, m_x2 = 0.0, m_y1 = 0.0, m_y2 = 0.0;
};

/// Filtered noise with an exponential decay, starting at `start`.
void addNoiseBurst(std::vector<float>& out, Random& rng, double start, double decay, double amp, Biquad filter)
{
    const std::size_t first = samplesFor(start);
    for (std::size_t i = first; i < out.size(); ++i) {
        const double t = static_cast<double>(i - first) / kRate;
        const double env = std::exp(-t / decay);
        const double s = filter(rng.signedUnit()) * env * amp;
        out[i] += static_cast<float>(s);
        if (env < 1e-4) {
            break;
        }
    }
}

/// Short fade at the end so the last sample lands on silence.
void fadeOut(std::vector<float>& out, double seconds)
{
    const std::size_t n = std::min(out.size(), samplesFor(seconds));
    for (std::size_t k = 0; k < n; ++k) {
        const double t = static_cast<double>(k) / static_cast<double>(n);
        out[out.size() - 1 - k] *= static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * t));
    }
}

Wave finish(std::vector<float> samples, float peak, double fade)
{
    fadeOut(samples, fade);
    Wave w{std::move(samples)};
    w.normalize(peak);
    return w;
}

}  // namespace

Wave ballHitSound()
{
    std::vector<float> s(samplesFor(0.08), 0.0f);
    Random rng(17);
    // Phenolic balls ring high and briefly; the lowest mode gives the click some body.
    addModes(s, 0.0,
             {{2650, 0.011, 1.0}, {3980, 0.008, 0.7}, {5420, 0.0055, 0.5}, {7350, 0.004, 0.32}, {1480, 0.016, 0.28}},
             0.0003);
    addNoiseBurst(s, rng, 0.0, 0.0016, 0.9, Biquad::highPass(3000, 0.7));
    return finish(std::move(s), 0.9f, 0.012);
}

Wave ballInSound()
{
    std::vector<float> s(samplesFor(0.4), 0.0f);
    Random rng(23);
    // The drop: a falling low thud through the pocket's hollow body.
    double phase = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double freq = 72.0 + 85.0 * std::exp(-t / 0.03);
        phase += kTwoPi * freq / kRate;
        const double rise = t < 0.002 ? t / 0.002 : 1.0;
        const double env = std::exp(-t / 0.085) * rise;
        s[i] += static_cast<float>(env * (std::sin(phase) + 0.3 * std::sin(2.0 * phase)));
    }
    addNoiseBurst(s, rng, 0.0, 0.06, 5.0, Biquad::bandPass(320, 4.0));
    addNoiseBurst(s, rng, 0.0, 0.09, 4.0, Biquad::bandPass(185, 6.0));
    addModes(s, 0.0, {{1820, 0.006, 0.45}, {3100, 0.004, 0.25}}, 0.0005);
    // The rattle: the ball bounces against the pocket's sides and comes to rest.
    const std::array<double, 7> times{0.085, 0.142, 0.19, 0.232, 0.268, 0.302, 0.333};
    double amp = 0.55;
    for (double t : times) {
        const double f1 = rng.range(1600.0f, 3200.0f);
        const double f2 = rng.range(4000.0f, 5600.0f);
        addModes(s, t, {{f1, rng.range(0.004f, 0.007f), amp}, {f2, 0.003, amp * 0.5}, {150, 0.015, amp * 0.35}},
                 0.0004);
        addNoiseBurst(s, rng, t, 0.002, amp * 0.6, Biquad::bandPass(2400, 1.2));
        amp *= 0.78;
    }
    return finish(std::move(s), 0.9f, 0.03);
}

Wave cueStrikeSound()
{
    std::vector<float> s(samplesFor(0.1), 0.0f);
    Random rng(31);
    // Leather on resin: a duller knock than ball on ball, with a low thump from the cue.
    addModes(s, 0.0, {{1150, 0.010, 1.0}, {2300, 0.006, 0.45}, {620, 0.02, 0.5}, {190, 0.03, 0.6}}, 0.0015);
    addNoiseBurst(s, rng, 0.0, 0.003, 1.2, Biquad::lowPass(4000, 0.7));
    return finish(std::move(s), 0.8f, 0.015);
}

Wave menuClickSound()
{
    std::vector<float> s(samplesFor(0.06), 0.0f);
    addModes(s, 0.0, {{1700, 0.010, 1.0}, {3400, 0.004, 0.3}, {600, 0.008, 0.3}}, 0.0005);
    return finish(std::move(s), 0.6f, 0.01);
}

namespace {

// Music: everything is written round the loop (sample indices wrap), so notes that ring past
// the end sound at the beginning and the loop has no seam.
constexpr double kBeat = 60.0 / 80.0;
constexpr double kBar = 4.0 * kBeat;

// One cycle of a waveform made of a few harmonics, looked up with linear interpolation; the
// music's many oscillators read these instead of summing sines sample by sample.
class Wavetable {
public:
    explicit Wavetable(std::initializer_list<double> harmonics)
    {
        for (std::size_t i = 0; i <= kSize; ++i) {
            double v = 0.0;
            int h = 1;
            for (double amp : harmonics) {
                v += amp * std::sin(kTwoPi * h * static_cast<double>(i) / kSize);
                ++h;
            }
            m_t[i] = static_cast<float>(v);
        }
    }
    /// The waveform at a phase given in cycles (not negative).
    double operator()(double cycles) const
    {
        const double x = (cycles - static_cast<double>(static_cast<long long>(cycles))) * kSize;
        const auto i = static_cast<std::size_t>(x);
        const double f = x - static_cast<double>(i);
        return m_t[i] + (m_t[i + 1] - m_t[i]) * f;
    }

private:
    static constexpr std::size_t kSize = 4096;
    std::array<float, kSize + 1> m_t{};
};

const Wavetable& sine()
{
    static const Wavetable table{1.0};
    return table;
}

// The pad's soft voice and the bass's rounder one.
const Wavetable& padWave()
{
    static const Wavetable table{1.0, 0.28, 0.1};
    return table;
}

const Wavetable& bassWave()
{
    static const Wavetable table{1.0, 0.22};
    return table;
}

class LoopBuffer {
public:
    explicit LoopBuffer(std::size_t n) : m_s(n, 0.0f) {}
    void add(std::size_t i, double v)
    {
        while (i >= m_s.size()) {
            i -= m_s.size();
        }
        m_s[i] += static_cast<float>(v);
    }
    std::size_t size() const { return m_s.size(); }
    std::vector<float>& samples() { return m_s; }

private:
    std::vector<float> m_s;
};

double midiFreq(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

struct Chord {
    int bass;
    std::array<int, 4> tones;
};

// C major, eight bars: Cmaj7 Am7 Fmaj7 G6 Cmaj9 Em7 Fmaj9 G7sus4, which leads back to the top.
const std::array<Chord, 8> kChords{{
    {48, {60, 64, 67, 71}},
    {45, {57, 60, 64, 67}},
    {41, {53, 57, 60, 64}},
    {43, {55, 59, 62, 64}},
    {48, {64, 67, 71, 74}},
    {40, {52, 55, 59, 62}},
    {41, {57, 60, 64, 67}},
    {43, {55, 60, 62, 65}},
}};

// Soft electric piano: a sine carrier bent by a sine of the same pitch whose depth fades,
// so each note starts bright and mellows.
void addPiano(LoopBuffer& out, double start, int note, double velocity)
{
    const double f = midiFreq(note);
    const std::size_t first = samplesFor(start);
    const std::size_t n = samplesFor(2.6);
    // Exponential decays kept as running products.
    const double envStep = std::exp(-1.0 / (0.85 * kRate));
    const double indexStep = std::exp(-1.0 / (0.22 * kRate));
    double decay = 1.0;
    double bright = 1.0;
    for (std::size_t k = 0; k < n; ++k, decay *= envStep, bright *= indexStep) {
        const double t = static_cast<double>(k) / kRate;
        const double rise = t < 0.006 ? t / 0.006 : 1.0;
        const double env = rise * decay * (t > 2.3 ? (2.6 - t) / 0.3 : 1.0);
        const double index = 1.3 * bright + 0.15;
        const double mod = sine()(f * t);
        out.add(first + k, velocity * env * sine()(f * t + index * mod / kTwoPi));
    }
}

// Pad: two slightly detuned soft voices with a slow swell and a long release.
void addPad(LoopBuffer& out, double start, double length, int note, double amp)
{
    const double f = midiFreq(note);
    const double release = 1.6;
    const std::size_t first = samplesFor(start);
    const std::size_t n = samplesFor(length + release);
    for (std::size_t k = 0; k < n; ++k) {
        const double t = static_cast<double>(k) / kRate;
        double env = std::min(1.0, t / 1.1);
        if (t > length) {
            env *= 0.5 + 0.5 * std::cos(std::numbers::pi * (t - length) / release);
        }
        double v = 0.0;
        for (double detune : {0.9985, 1.0015}) {
            v += padWave()(f * detune * t);
        }
        out.add(first + k, amp * env * v * (0.9 + 0.1 * sine()(0.25 * t)));
    }
}

void addBass(LoopBuffer& out, double start, int note, double amp)
{
    const double f = midiFreq(note);
    const std::size_t first = samplesFor(start);
    const std::size_t n = samplesFor(1.45);
    const double step = std::exp(-1.0 / (0.7 * kRate));
    double decay = 1.0;
    for (std::size_t k = 0; k < n; ++k, decay *= step) {
        const double t = static_cast<double>(k) / kRate;
        const double rise = t < 0.012 ? t / 0.012 : 1.0;
        const double env = rise * decay * (t > 1.25 ? (1.45 - t) / 0.2 : 1.0);
        out.add(first + k, amp * env * bassWave()(f * t));
    }
}

}  // namespace

Wave musicLoop()
{
    const std::size_t n = samplesFor(kMusicSeconds);
    LoopBuffer piano(n);
    LoopBuffer bed(n);
    // Up and back down the chord, an octave above the pad.
    constexpr std::array<int, 8> kPattern{0, 1, 2, 3, 4, 3, 2, 1};
    for (std::size_t bar = 0; bar < kChords.size(); ++bar) {
        const Chord& chord = kChords[bar];
        const double barStart = static_cast<double>(bar) * kBar;
        for (std::size_t step = 0; step < kPattern.size(); ++step) {
            const int idx = kPattern[step];
            const int note = idx == 4 ? chord.tones[0] + 24 : chord.tones[static_cast<std::size_t>(idx)] + 12;
            const double accent = step == 0 ? 1.0 : (step % 2 == 0 ? 0.8 : 0.66);
            // A touch of swing and a gentle rise and fall over each pair of bars.
            const double swing = step % 2 == 1 ? 0.03 : 0.0;
            const double phrase =
                0.85 + 0.15 * std::sin(std::numbers::pi *
                                       (static_cast<double>(bar % 2) + static_cast<double>(step) / 8.0) / 2.0);
            addPiano(piano, barStart + static_cast<double>(step) * kBeat / 2.0 + swing, note, 0.2 * accent * phrase);
        }
        for (int tone : chord.tones) {
            addPad(bed, barStart, kBar, tone, 0.028);
        }
        addBass(bed, barStart, chord.bass, 0.3);
        addBass(bed, barStart + 2.0 * kBeat, chord.bass + (bar % 2 == 0 ? 7 : 12), 0.22);
    }

    // Echoes of the piano three eighths apart, also round the loop.
    const std::size_t delay = samplesFor(kBeat * 0.75 * 2.0);
    std::vector<float>& p = piano.samples();
    std::vector<float> echoed(n);
    for (std::size_t i = 0; i < n; ++i) {
        echoed[i] = p[i] + 0.3f * p[(i + n - delay) % n] + 0.1f * p[(i + 2 * n - 2 * delay) % n];
    }

    std::vector<float> mix(n);
    const std::vector<float>& b = bed.samples();
    for (std::size_t i = 0; i < n; ++i) {
        mix[i] = echoed[i] + b[i];
    }
    // A soft one-pole low pass, run twice round the loop so its state wraps too.
    const double k = 1.0 - std::exp(-kTwoPi * 5000.0 / kRate);
    double state = 0.0;
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < n; ++i) {
            state += k * (mix[i] - state);
            if (pass == 1) {
                mix[i] = static_cast<float>(state);
            }
        }
    }
    Wave w{std::move(mix)};
    w.normalize(0.55f);
    return w;
}

}  // namespace assetgen
