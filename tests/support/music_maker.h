#pragma once
// Generated music-like stereo for the tonal matching tests and benchmarks: kick, snare and hats, a bass
// line, a wide pad of chords, a panned plucked lead and a quiet decorrelated room, at 44.1 kHz as
// interleaved floats. Each style gives another track (tempo, key, balance, brightness, width). Also the
// known EQs those tests worsen a track with (shelves, peaks and tilts on Mid and Side apart), and an
// independent 1/3-octave meter of Mid and Side.

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <vector>

#include "audio/real_fft.h"

namespace vorn::testing {

struct TrackStyle {
    std::uint64_t seed = 1;
    double bpm = 120;
    int rootMidi = 45;        // the bass's root note
    double brightness = 0.5;  // 0 .. 1: how slowly the harmonics of pad and lead fall
    double width = 0.5;       // 0 .. 1: the pad's and room's spread
    double drums = 1;         // level of the drums
    double hats = 1;          // level of the hats
};

class MusicRandom {
  public:
    explicit MusicRandom(std::uint64_t seed) : state_(seed * 2654435761u + 1) {}
    double Uniform() {  // -1 .. 1
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state_ >> 11) / static_cast<double>(1ULL << 52) - 1;
    }

  private:
    std::uint64_t state_;
};

inline double MidiHz(double note) {
    return 440 * std::pow(2.0, (note - 69) / 12);
}

// Adds a tone of harmonics 1..`harmonics` (amplitude n^-slope) at `hz` from `start` for `length` frames
// under an envelope rising in 5 ms and decaying with `decay` seconds, into channel gains `left`/`right`.
inline void AddTone(std::vector<float>& out, int rate, std::int64_t start, std::int64_t length, double hz,
                    int harmonics, double slope, double level, double decay, double left, double right,
                    double phase0 = 0) {
    const auto frames = static_cast<std::int64_t>(out.size() / 2);
    for (int n = 1; n <= harmonics; ++n) {
        const double f = hz * n;
        if (f >= 0.45 * rate) break;
        const double a = level * std::pow(n, -slope);
        const double w = 2 * std::numbers::pi * f / rate;
        for (std::int64_t i = 0; i < length && start + i < frames; ++i) {
            const double t = static_cast<double>(i) / rate;
            const double env = std::min(1.0, t / 0.005) * std::exp(-t / decay);
            const double v = a * env * std::sin(w * static_cast<double>(i) + phase0 * n);
            out[static_cast<size_t>(2 * (start + i))] += static_cast<float>(v * left);
            out[static_cast<size_t>(2 * (start + i) + 1)] += static_cast<float>(v * right);
        }
    }
}

inline void AddDrums(std::vector<float>& out, int rate, const TrackStyle& style, MusicRandom& random) {
    const auto frames = static_cast<std::int64_t>(out.size() / 2);
    const auto beat = static_cast<std::int64_t>(60.0 / style.bpm * rate);
    for (std::int64_t b = 0; b * beat < frames; ++b) {
        double phase = 0;
        for (std::int64_t i = 0; i < rate / 2 && b * beat + i < frames; ++i) {  // kick
            const double t = static_cast<double>(i) / rate;
            phase += 2 * std::numbers::pi * (45 + 90 * std::exp(-t / 0.03)) / rate;
            const double v = 0.5 * style.drums * std::exp(-t / 0.22) * std::sin(phase);
            out[static_cast<size_t>(2 * (b * beat + i))] += static_cast<float>(v);
            out[static_cast<size_t>(2 * (b * beat + i) + 1)] += static_cast<float>(v);
        }
        if (b % 2 == 1) {  // snare: a tone and high-passed noise, a little right
            double last = 0;
            for (std::int64_t i = 0; i < rate / 3 && b * beat + i < frames; ++i) {
                const double t = static_cast<double>(i) / rate;
                const double noise = random.Uniform();
                const double bright = noise - 0.6 * last;
                last = noise;
                const double v =
                    style.drums * (0.25 * std::exp(-t / 0.1) * bright +
                                   0.2 * std::exp(-t / 0.06) * std::sin(2 * std::numbers::pi * 185 * t));
                out[static_cast<size_t>(2 * (b * beat + i))] += static_cast<float>(0.8 * v);
                out[static_cast<size_t>(2 * (b * beat + i) + 1)] += static_cast<float>(1.0 * v);
            }
        }
        for (int half = 0; half < 2; ++half) {  // hats on the eighths, left of centre
            const std::int64_t start = b * beat + half * beat / 2;
            double x1 = 0, x2 = 0;
            for (std::int64_t i = 0; i < rate / 10 && start + i < frames; ++i) {
                const double t = static_cast<double>(i) / rate;
                const double x = random.Uniform();
                const double v = 0.05 * style.hats * std::exp(-t / 0.025) * (x - 2 * x1 + x2);
                x2 = x1;
                x1 = x;
                out[static_cast<size_t>(2 * (start + i))] += static_cast<float>(1.0 * v);
                out[static_cast<size_t>(2 * (start + i) + 1)] += static_cast<float>(0.6 * v);
            }
        }
    }
}

inline void AddInstruments(std::vector<float>& out, int rate, const TrackStyle& style, MusicRandom& random) {
    const auto frames = static_cast<std::int64_t>(out.size() / 2);
    const auto beat = static_cast<std::int64_t>(60.0 / style.bpm * rate);
    const int bassLine[4] = {0, 0, 7, 5};
    const int chords[4] = {0, 5, 7, 3};
    const int scale[5] = {0, 3, 5, 7, 10};
    const double slope = 2.2 - 1.4 * style.brightness;
    for (std::int64_t b = 0; b * beat < frames; ++b) {
        const int chord = chords[(b / 4) % 4];
        AddTone(out, rate, b * beat, beat, MidiHz(style.rootMidi + chord + bassLine[b % 4]), 12, 1.4, 0.22,
                0.35, 1, 1);
        if (b % 4 == 0)
            for (int voice : {12, 16, 19}) {
                const double note = style.rootMidi + chord + voice + (voice == 16 && chord == 3 ? -1 : 0);
                const double spread = 0.006 * style.width;
                AddTone(out, rate, b * beat, 4 * beat, MidiHz(note) * (1 - spread), 40, slope, 0.05, 3.0, 1.0,
                        0.3 * (1 - style.width), random.Uniform() * 3);
                AddTone(out, rate, b * beat, 4 * beat, MidiHz(note) * (1 + spread), 40, slope, 0.05, 3.0,
                        0.3 * (1 - style.width), 1.0, random.Uniform() * 3);
            }
        for (int half = 0; half < 2; ++half) {
            if (random.Uniform() < -0.3) continue;
            const int step = static_cast<int>((random.Uniform() + 1) * 2.49);
            const double pan = random.Uniform() * 0.6;
            AddTone(out, rate, b * beat + half * beat / 2, beat,
                    MidiHz(style.rootMidi + 24 + scale[step] + chord), 24, slope - 0.2, 0.09, 0.25, 1 - pan,
                    1 + pan);
        }
    }
    // The room: quiet decorrelated noise, brighter with the style.
    double l = 0, r = 0;
    const double smooth = 0.7 - 0.5 * style.brightness;
    for (std::int64_t i = 0; i < frames; ++i) {
        l = smooth * l + (1 - smooth) * random.Uniform();
        r = smooth * r + (1 - smooth) * random.Uniform();
        out[static_cast<size_t>(2 * i)] += static_cast<float>(0.01 * (1 + style.width) * l);
        out[static_cast<size_t>(2 * i + 1)] += static_cast<float>(0.01 * (1 + style.width) * r);
    }
}

// A track of `seconds` at `rate`, its peak at -3 dBFS.
inline std::vector<float> MusicTrack(const TrackStyle& style, double seconds, int rate = 44100) {
    std::vector<float> out(static_cast<size_t>(seconds * rate) * 2, 0.0f);
    MusicRandom random(style.seed);
    AddDrums(out, rate, style, random);
    AddInstruments(out, rate, style, random);
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    const float scale = peak > 0 ? static_cast<float>(0.708 / peak) : 1.0f;
    for (float& v : out) v *= scale;
    return out;
}

// A biquad of the audio EQ cookbook, run in double precision.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double z1 = 0, z2 = 0;

    double Run(double x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }

    enum class Kind { kLowShelf, kHighShelf, kPeak };
    static Biquad Make(Kind kind, double hz, double gainDb, double q, int rate) {
        const double a = std::pow(10.0, gainDb / 40);
        const double w = 2 * std::numbers::pi * hz / rate;
        const double alpha = std::sin(w) / (2 * q);
        const double c = std::cos(w);
        double b0, b1, b2, a0, a1, a2;
        if (kind == Kind::kPeak) {
            b0 = 1 + alpha * a, b1 = -2 * c, b2 = 1 - alpha * a;
            a0 = 1 + alpha / a, a1 = -2 * c, a2 = 1 - alpha / a;
        } else {
            const double s = 2 * std::sqrt(a) * alpha;
            const double sign = kind == Kind::kLowShelf ? 1 : -1;
            b0 = a * ((a + 1) - sign * (a - 1) * c + s);
            b1 = sign * 2 * a * ((a - 1) - sign * (a + 1) * c);
            b2 = a * ((a + 1) - sign * (a - 1) * c - s);
            a0 = (a + 1) + sign * (a - 1) * c + s;
            a1 = -sign * 2 * ((a - 1) + sign * (a + 1) * c);
            a2 = (a + 1) + sign * (a - 1) * c - s;
        }
        Biquad q0;
        q0.b0 = b0 / a0, q0.b1 = b1 / a0, q0.b2 = b2 / a0, q0.a1 = a1 / a0, q0.a2 = a2 / a0;
        return q0;
    }
};

struct EqBand {
    Biquad::Kind kind;
    double hz, gainDb, q;
};

// A known EQ: bands on Mid, bands on Side, and a gain.
struct KnownEq {
    const char* name;
    std::vector<EqBand> mid;
    std::vector<EqBand> side;
    double gainDb = 0;
};

// `frames` scaled so that the loudest sample is at `level` (1: 0 dBFS). Mixes stay under full scale, as
// the import reads them converted to 16 bits.
inline std::vector<float> Peaking(std::vector<float> frames, float level = 1) {
    float peak = 0;
    for (float v : frames) peak = std::max(peak, std::fabs(v));
    for (float& v : frames) v *= level / peak;
    return frames;
}

// `frames` (stereo, interleaved) through the EQ: Mid and Side filtered apart, then back to Left and Right.
inline std::vector<float> ApplyKnownEq(const std::vector<float>& frames, const KnownEq& eq,
                                       int rate = 44100) {
    std::vector<Biquad> mid, side;
    for (const EqBand& b : eq.mid) mid.push_back(Biquad::Make(b.kind, b.hz, b.gainDb, b.q, rate));
    for (const EqBand& b : eq.side) side.push_back(Biquad::Make(b.kind, b.hz, b.gainDb, b.q, rate));
    const double gain = std::pow(10.0, eq.gainDb / 20);
    std::vector<float> out(frames.size());
    for (size_t i = 0; i + 1 < frames.size(); i += 2) {
        double m = 0.5 * (frames[i] + frames[i + 1]), s = 0.5 * (frames[i] - frames[i + 1]);
        for (Biquad& q : mid) m = q.Run(m);
        for (Biquad& q : side) s = q.Run(s);
        out[i] = static_cast<float>(gain * (m + s));
        out[i + 1] = static_cast<float>(gain * (m - s));
    }
    return out;
}

// The 1/3-octave band levels (dB) of Mid and Side from 31.5 Hz to 16 kHz (centres 1000 * 2^(k/3),
// k = -15 .. 4): Welch's power spectrum (Hann, 16384 points, half overlap) summed over each band.
struct ThirdOctaves {
    std::vector<double> mid, side;
};

inline ThirdOctaves MeasureThirdOctaves(const std::vector<float>& frames, int rate = 44100) {
    constexpr int kSize = 16384;
    RealFft fft(kSize);
    std::vector<double> window(kSize), m(kSize), s(kSize);
    for (int n = 0; n < kSize; ++n) window[n] = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * n / kSize);
    std::vector<double> pm(kSize / 2 + 1, 0), ps(kSize / 2 + 1, 0);
    std::vector<std::complex<double>> bins;
    const auto count = static_cast<std::int64_t>(frames.size() / 2);
    for (std::int64_t start = 0; start + kSize <= count; start += kSize / 2) {
        for (int n = 0; n < kSize; ++n) {
            const size_t i = static_cast<size_t>(2 * (start + n));
            m[n] = window[n] * 0.5 * (frames[i] + frames[i + 1]);
            s[n] = window[n] * 0.5 * (frames[i] - frames[i + 1]);
        }
        fft.Forward(m, bins);
        for (size_t k = 0; k < bins.size(); ++k) pm[k] += std::norm(bins[k]);
        fft.Forward(s, bins);
        for (size_t k = 0; k < bins.size(); ++k) ps[k] += std::norm(bins[k]);
    }
    ThirdOctaves bands;
    for (int k = -15; k <= 12; ++k) {
        const double centre = 1000 * std::pow(2.0, k / 3.0);
        const double lo = centre * std::pow(2.0, -1.0 / 6), hi = centre * std::pow(2.0, 1.0 / 6);
        double sm = 1e-30, ss = 1e-30;
        for (size_t b = 0; b < pm.size(); ++b) {
            const double f = static_cast<double>(b) * rate / kSize;
            if (f >= lo && f < hi) sm += pm[b], ss += ps[b];
        }
        bands.mid.push_back(10 * std::log10(sm));
        bands.side.push_back(10 * std::log10(ss));
    }
    return bands;
}

// The mean absolute difference of two band level lists once their mean difference is removed (dB).
inline double ToneDistance(const std::vector<double>& a, const std::vector<double>& b) {
    double mean = 0;
    for (size_t k = 0; k < a.size(); ++k) mean += a[k] - b[k];
    mean /= static_cast<double>(a.size());
    double sum = 0;
    for (size_t k = 0; k < a.size(); ++k) sum += std::fabs(a[k] - b[k] - mean);
    return sum / static_cast<double>(a.size());
}

// Five known EQs that make a mix worse: shelves, peaks and tilts up to 8 dB, Mid and Side apart.
inline std::vector<KnownEq> WorseningEqs() {
    using K = Biquad::Kind;
    return {
        {"shelves and a peak",
         {{K::kLowShelf, 200, -4, 0.7}, {K::kPeak, 1000, 4, 1}, {K::kHighShelf, 10000, -8, 0.7}},
         {{K::kLowShelf, 200, -4, 0.7}, {K::kPeak, 1000, 4, 1}, {K::kHighShelf, 10000, -8, 0.7}},
         -8},
        {"dark tilt",
         {{K::kLowShelf, 1000, 4, 0.4}, {K::kHighShelf, 1000, -4, 0.4}},
         {{K::kLowShelf, 1000, 4, 0.4}, {K::kHighShelf, 1000, -4, 0.4}},
         -3},
        {"bright tilt, narrow side",
         {{K::kLowShelf, 800, -4, 0.4}, {K::kHighShelf, 800, 4, 0.4}},
         {{K::kLowShelf, 800, -4, 0.4}, {K::kHighShelf, 800, 4, 0.4}, {K::kPeak, 3000, -6, 0.7}},
         0},
        {"boomy mid, wide side",
         {{K::kPeak, 120, 8, 1.2}, {K::kPeak, 3500, -5, 1.5}},
         {{K::kHighShelf, 2000, 6, 0.7}},
         -4},
        {"side only", {}, {{K::kLowShelf, 300, -6, 0.7}, {K::kPeak, 6000, 5, 1}}, 0},
    };
}

}  // namespace vorn::testing
