/*
 * Turns a stream of interleaved samples into stored energies and peaks from which the queries are
 * answered. AddFrames first scans each channel's peaks over the whole call, then sends the same
 * frames through two filters and cuts the squared output into 100 ms blocks, which EndBlock
 * closes. Filter memories, the block in hand and the peak history live in the object, so a stream
 * may arrive in pieces of varying length, but it must arrive in order. The window maxima are
 * updated as blocks close, while gating waits until a query asks for it. Averages are taken over
 * energies, and decibels come last.
 */
#include "audio/loudness_meter.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "analysis/sample_kernels.h"
#include "audio/true_peak_filter.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace vorn {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kAbsoluteGateLufs = -70.0;
// The grain at which ScanTruePeak decides whether to skip the filter. As a multiple of 8, it
// leaves a remainder for the plain loop only in the last, shorter block of a call.
constexpr std::int64_t kPeakBlock = 64;

// The interpolation phases 1..factor-1 of a run of `count` samples (a multiple of 8) ending each output
// at x[k]: the largest |sum over t of c[t] * x[k - t]|. Each sum is taken in the order of t with separate
// products and additions, so the vector form gives the same numbers as the plain one.
using Phases = std::vector<std::vector<float>>;

// Reads back to x[1 - taps], so the caller must keep taps - 1 samples in front of `x`. Phase 0 is
// left out because it is the sample itself, and a `count` of 0 gives 0.
float PlainRunPeak(const Phases& phases, int taps, const float* x, std::int64_t count) {
    float peak = 0;
    for (std::int64_t k = 0; k < count; ++k) {
        for (size_t f = 1; f < phases.size(); ++f) {
            const float* c = phases[f].data();
            float sum = 0;
            for (int t = 0; t < taps; ++t) sum += c[t] * x[k - t];
            peak = std::max(peak, std::abs(sum));
        }
    }
    return peak;
}

#ifdef VORN_HAS_AVX2_KERNEL
// Four phases (phases 1, 2 and 3 computed), eight outputs at a time, the three sums kept in registers.
__attribute__((target("avx2"))) float Avx2RunPeakOfFour(const Phases& phases, int taps, const float* x,
                                                        std::int64_t count) {
    __m256 peak = _mm256_setzero_ps();
    for (std::int64_t k = 0; k < count; k += 8)
        peak = Avx2PeakOfThreePhases(phases[1].data(), phases[2].data(), phases[3].data(), taps, x + k, peak);
    alignas(32) float lanes[8];
    _mm256_store_ps(lanes, peak);
    return *std::max_element(lanes, lanes + 8);
}
#endif

// The vector form exists for four phases only; with two phases the plain loop runs even when
// `avx2` is set. `count` must be a multiple of 8, since the vector loop moves on by whole groups
// of eight.
float RunPeak(const Phases& phases, int taps, const float* x, std::int64_t count, bool avx2) {
#ifdef VORN_HAS_AVX2_KERNEL
    if (avx2 && phases.size() == 4) return Avx2RunPeakOfFour(phases, taps, x, count);
#endif
    (void)avx2;
    return PlainRunPeak(phases, taps, x, count);
}

// Needs an energy above 0, or the logarithm gives no finite value; the callers gate or test for
// that first. An energy of 1 gives -0.691.
double LoudnessOf(double energy) {
    return -0.691 + 10 * std::log10(energy);
}

// The inverse of LoudnessOf, so that gates can be compared as energies: -70 LUFS becomes
// 10^-6.9309, about 1.17e-7.
double EnergyOf(double loudness) {
    return std::pow(10.0, (loudness + 0.691) / 10);
}

// The negated test turns away NaN as well as 0. A peak of 0.5 gives about -6.02 dB.
std::optional<double> PeakDb(float peak) {
    if (!(peak > 0)) return std::nullopt;
    return 20 * std::log10(static_cast<double>(peak));
}

// The blocks of `energies` above the absolute gate, then above `relativeLu` below their mean.
std::vector<double> Gated(const std::vector<double>& energies, double relativeLu) {
    // Silent windows fall at this gate, so the energies returned are above 0 and can go to
    // LoudnessOf.
    const double absolute = EnergyOf(kAbsoluteGateLufs);
    std::vector<double> kept;
    for (double e : energies)
        if (e >= absolute) kept.push_back(e);
    if (kept.empty()) return kept;
    const double mean = std::accumulate(kept.begin(), kept.end(), 0.0) / static_cast<double>(kept.size());
    // `relativeLu` is negative: -10 sets the gate at a tenth of the mean energy, -20 at a
    // hundredth. The loudest kept value passes such a gate, so the result is empty only when
    // nothing passed the absolute one.
    const double relative = mean * std::pow(10.0, relativeLu / 10);
    std::vector<double> gated;
    for (double e : kept)
        if (e >= relative) gated.push_back(e);
    return gated;
}

}  // namespace

// The 100 ms block is rounded to whole frames: 44100 Hz gives 4410, 11025 Hz gives 1103. The
// clamped channel count is also the stride by which AddFrames reads its input.
LoudnessMeter::LoudnessMeter(int channels, double rate, bool measurePeaks)
    : channels_(std::clamp(channels, 1, 2)),
      blockFrames_(static_cast<int>((static_cast<std::int64_t>(rate) + 5) / 10)),
      factor_(TruePeakFactor(rate)),
      avx2_(ProcessorHasAvx2()),
      measurePeaks_(measurePeaks) {
    // The K-weighting: a high shelf of about +4 dB above 1.7 kHz, then a high-pass near 38 Hz, with the
    // pole and zero places of the standard recomputed for `rate`.
    double f0 = 1681.974450955533, gain = 3.999843853973347, q = 0.7071752369554196;
    double k = std::tan(kPi * f0 / rate);
    const double vh = std::pow(10.0, gain / 20), vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1 + k / q + k * k;
    // Divided through by a0, so the filter loops need no division per sample.
    shelf_ = {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
              2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
    f0 = 38.13547087602444;
    q = 0.5003270373238773;
    k = std::tan(kPi * f0 / rate);
    a0 = 1 + k / q + k * k;
    // The numerator stays 1, -2, 1 as in the standard, not divided by a0 like the shelf's. The
    // gain at high frequencies is therefore a0, about 1.005 at 48 kHz, and normalising it would
    // shift every loudness figure.
    highPass_ = {1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
    // True peak: a Hann-windowed sinc of 49 taps split into `factor_` phases.
    tapsPerPhase_ = TruePeakTapsPerPhase(factor_);
    phases_ = TruePeakPhases(factor_);
    for (const std::vector<float>& phase : phases_) {
        // A filtered point cannot exceed the sum of |c| times the loudest sample it reads.
        // ScanTruePeak relies on this bound to skip blocks.
        float sum = 0;
        for (float c : phase) sum += std::abs(c);
        peakGain_ = std::max(peakGain_, sum);
    }
    // Zeros stand for silence before the first frame.
    for (ChannelState& state : state_) state.history.assign(static_cast<size_t>(tapsPerPhase_), 0.0f);
}

void LoudnessMeter::AddSample(ChannelState& s, float sample) {
    const double x = sample;
    const double y1 = shelf_.b0 * x + s.z1[0];
    // Uses the z2 of the previous sample, so z1 must be updated before z2. The same holds for the
    // second stage and for the vector loop.
    s.z1[0] = shelf_.b1 * x - shelf_.a1 * y1 + s.z2[0];
    s.z2[0] = shelf_.b2 * x - shelf_.a2 * y1;
    const double y2 = highPass_.b0 * y1 + s.z1[1];
    s.z1[1] = highPass_.b1 * y1 - highPass_.a1 * y2 + s.z2[1];
    s.z2[1] = highPass_.b2 * y1 - highPass_.a2 * y2;
    s.squares += y2 * y2;
}

void LoudnessMeter::AddStereoSamples(const float* frames, std::int64_t count) {
#ifdef __SSE2__
    // Left and right side by side in the two lanes, each lane with the operations of AddSample.
    ChannelState& l = state_[0];
    ChannelState& r = state_[1];
    const __m128d sb0 = _mm_set1_pd(shelf_.b0), sb1 = _mm_set1_pd(shelf_.b1), sb2 = _mm_set1_pd(shelf_.b2);
    const __m128d sa1 = _mm_set1_pd(shelf_.a1), sa2 = _mm_set1_pd(shelf_.a2);
    const __m128d hb0 = _mm_set1_pd(highPass_.b0), hb1 = _mm_set1_pd(highPass_.b1),
                  hb2 = _mm_set1_pd(highPass_.b2);
    const __m128d ha1 = _mm_set1_pd(highPass_.a1), ha2 = _mm_set1_pd(highPass_.a2);
    // _mm_set_pd takes the upper lane first, so right is written before left and left ends up in
    // lane 0.
    __m128d z1s = _mm_set_pd(r.z1[0], l.z1[0]), z2s = _mm_set_pd(r.z2[0], l.z2[0]);
    __m128d z1h = _mm_set_pd(r.z1[1], l.z1[1]), z2h = _mm_set_pd(r.z2[1], l.z2[1]);
    __m128d squares = _mm_setzero_pd();
    for (std::int64_t i = 0; i < count; ++i) {
        const __m128d x = _mm_set_pd(frames[2 * i + 1], frames[2 * i]);
        const __m128d y1 = _mm_add_pd(_mm_mul_pd(sb0, x), z1s);
        z1s = _mm_add_pd(_mm_sub_pd(_mm_mul_pd(sb1, x), _mm_mul_pd(sa1, y1)), z2s);
        z2s = _mm_sub_pd(_mm_mul_pd(sb2, x), _mm_mul_pd(sa2, y1));
        const __m128d y2 = _mm_add_pd(_mm_mul_pd(hb0, y1), z1h);
        z1h = _mm_add_pd(_mm_sub_pd(_mm_mul_pd(hb1, y1), _mm_mul_pd(ha1, y2)), z2h);
        z2h = _mm_sub_pd(_mm_mul_pd(hb2, y1), _mm_mul_pd(ha2, y2));
        squares = _mm_add_pd(squares, _mm_mul_pd(y2, y2));
    }
    alignas(16) double lanes[2];
    // The filter memories go back to the channels because the next run continues from them, even
    // across a block end.
    _mm_store_pd(lanes, z1s);
    l.z1[0] = lanes[0], r.z1[0] = lanes[1];
    _mm_store_pd(lanes, z2s);
    l.z2[0] = lanes[0], r.z2[0] = lanes[1];
    _mm_store_pd(lanes, z1h);
    l.z1[1] = lanes[0], r.z1[1] = lanes[1];
    _mm_store_pd(lanes, z2h);
    l.z2[1] = lanes[0], r.z2[1] = lanes[1];
    _mm_store_pd(lanes, squares);
    l.squares += lanes[0];
    r.squares += lanes[1];
#else
    for (std::int64_t i = 0; i < count; ++i) {
        AddSample(state_[0], frames[2 * i]);
        AddSample(state_[1], frames[2 * i + 1]);
    }
#endif
}

// Clears the squares but leaves the filter memories alone, since the filters run on across blocks.
void LoudnessMeter::EndBlock() {
    double energy = 0;
    for (int c = 0; c < channels_; ++c) {
        energy += state_[static_cast<size_t>(c)].squares / blockFrames_;
        state_[static_cast<size_t>(c)].squares = 0;
    }
    blocks_.push_back(energy);
    framesInBlock_ = 0;
    const size_t n = blocks_.size();
    if (n >= 4) {
        const double momentary = (blocks_[n - 1] + blocks_[n - 2] + blocks_[n - 3] + blocks_[n - 4]) / 4;
        maxMomentary_ = std::max(maxMomentary_, momentary);
    }
    if (n >= 30) {
        const double shortTerm = std::accumulate(blocks_.end() - 30, blocks_.end(), 0.0) / 30;
        maxShortTerm_ = std::max(maxShortTerm_, shortTerm);
        // Holds at n = 30, 40, 50 and so on, which keeps one 3 s window per second.
        if ((n - 30) % 10 == 0) shortTermBlocks_.push_back(shortTerm);
    }
}

void LoudnessMeter::ScanTruePeak(ChannelState& s, const float* interleaved, int channel,
                                 std::int64_t frames) {
    const auto history = static_cast<std::int64_t>(s.history.size());
    std::vector<float>& line = s.line;
    // The old history goes in front of the new frames, so the filter can read back across the call
    // boundary without a special case.
    line.resize(static_cast<size_t>(history + frames));
    std::copy(s.history.begin(), s.history.end(), line.begin());
    for (std::int64_t i = 0; i < frames; ++i)
        line[static_cast<size_t>(history + i)] = interleaved[i * channels_ + channel];
    for (std::int64_t start = 0; start < frames; start += kPeakBlock) {
        const std::int64_t end = std::min(frames, start + kPeakBlock);
        // The block's own samples give the sample peak; with the history before them, the loudest sample
        // any interpolated point of the block is made from.
        float loudest = 0;
        for (std::int64_t i = start + history; i < end + history; ++i)
            loudest = std::max(loudest, std::abs(line[static_cast<size_t>(i)]));
        s.samplePeak = std::max(s.samplePeak, loudest);
        // These are the `history` samples just before the block, because line index `start` lies
        // that far before the block's first frame.
        for (std::int64_t i = start; i < start + history; ++i)
            loudest = std::max(loudest, std::abs(line[static_cast<size_t>(i)]));
        // No point between these samples can pass the peak found so far: skip the filter.
        if (loudest * peakGain_ <= s.truePeak || factor_ == 1) continue;
        // A last block of 50 frames sends 48 to RunPeak and the other 2 to the plain loop.
        const std::int64_t whole = (end - start) / 8 * 8;
        const float* newest = line.data() + history + start;
        s.truePeak = std::max(s.truePeak, RunPeak(phases_, tapsPerPhase_, newest, whole, avx2_));
        s.truePeak =
            std::max(s.truePeak, PlainRunPeak(phases_, tapsPerPhase_, newest + whole, end - start - whole));
    }
    // Taken from the end of `line`, not from the input, so a call with fewer frames than the
    // history keeps the newest part of the old one.
    std::copy(line.end() - history, line.end(), s.history.begin());
}

void LoudnessMeter::AddFrames(const float* interleaved, std::int64_t frames) {
    for (int c = 0; c < channels_ && measurePeaks_; ++c) {
        ChannelState& s = state_[static_cast<size_t>(c)];
        ScanTruePeak(s, interleaved, c, frames);
    }
    std::int64_t done = 0;
    while (done < frames) {
        // Stops each run at the block end. With 4800-frame blocks and 4000 frames in hand, 2000
        // new frames split into 800, EndBlock, then 1200 that wait for later calls and do not yet
        // count in the loudness queries.
        const std::int64_t take = std::min<std::int64_t>(frames - done, blockFrames_ - framesInBlock_);
        if (channels_ == 2) {
            AddStereoSamples(interleaved + 2 * done, take);
        } else {
            for (std::int64_t i = done; i < done + take; ++i) AddSample(state_[0], interleaved[i]);
        }
        done += take;
        framesInBlock_ += static_cast<int>(take);
        if (framesInBlock_ == blockFrames_) EndBlock();
    }
}

std::optional<double> LoudnessMeter::IntegratedLoudness() const {
    if (blocks_.size() < 4) return std::nullopt;
    std::vector<double> momentary;
    for (size_t n = 4; n <= blocks_.size(); ++n)
        momentary.push_back((blocks_[n - 1] + blocks_[n - 2] + blocks_[n - 3] + blocks_[n - 4]) / 4);
    // With equally many windows at -20 and -40 LUFS, the mean is about -22.97, the gate lies near
    // -32.97, the quiet windows drop out and the result is -20.
    const std::vector<double> gated = Gated(momentary, -10);
    if (gated.empty()) return std::nullopt;
    return LoudnessOf(std::accumulate(gated.begin(), gated.end(), 0.0) / static_cast<double>(gated.size()));
}

std::optional<double> LoudnessMeter::LoudnessRange() const {
    std::vector<double> gated = Gated(shortTermBlocks_, -20);
    if (gated.empty()) return std::nullopt;
    std::sort(gated.begin(), gated.end());
    const auto at = [&](double part) {
        // Picks the nearest rank without interpolating: of 21 values, 0.95 takes index 19 and 0.10
        // index 2. A single value gives a range of 0.
        return gated[static_cast<size_t>(static_cast<double>(gated.size() - 1) * part + 0.5)];
    };
    return LoudnessOf(at(0.95)) - LoudnessOf(at(0.10));
}

std::optional<double> LoudnessMeter::MaxMomentaryLoudness() const {
    // Covers both the initial -1 and the 0 of pure silence.
    if (!(maxMomentary_ > 0)) return std::nullopt;
    return LoudnessOf(maxMomentary_);
}

std::optional<double> LoudnessMeter::MaxShortTermLoudness() const {
    if (!(maxShortTerm_ > 0)) return std::nullopt;
    return LoudnessOf(maxShortTerm_);
}

std::optional<double> LoudnessMeter::SamplePeak(int channel) const {
    // An index out of range is clamped, so a mono meter answers for channel 0 whatever is asked.
    return PeakDb(state_[static_cast<size_t>(std::clamp(channel, 0, channels_ - 1))].samplePeak);
}

std::optional<double> LoudnessMeter::TruePeak(int channel) const {
    const ChannelState& s = state_[static_cast<size_t>(std::clamp(channel, 0, channels_ - 1))];
    // The filter may be skipped, and with a factor of 1 it never runs, so `truePeak` alone can lie
    // below the sample peak.
    return PeakDb(std::max(s.truePeak, s.samplePeak));
}

}  // namespace vorn
