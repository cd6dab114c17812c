#include "render/true_peak_limiter.h"

#include <algorithm>
#include <cmath>

#include "analysis/sample_kernels.h"
#include "audio/true_peak_filter.h"

namespace vorn {
namespace {

constexpr double kLimitingGain = 0.998849;  // 0.01 dB of gain reduction
// The gain moves a little within the few samples an interpolated point is made of, and the written file
// adds its rounding and dither: the limiter aims this much below the ceiling.
constexpr double kMarginDb = 0.02;

using Phases = std::vector<std::vector<float>>;

// The loudest interpolated point of each of `count` frames, over phases 1 .. factor - 1, into `between`
// (kept where it is larger); x[k - t] for t < taps is readable. Each sum is taken in the order of t with
// separate products and additions, from zero, so the vector form below gives the same numbers.
void PlainBetween(const Phases& phases, int taps, const float* x, size_t count, float* between) {
    for (size_t k = 0; k < count; ++k)
        for (size_t f = 1; f < phases.size(); ++f) {
            float sum = 0;
            const float* newest = x + k;
            for (int t = 0; t < taps; ++t) sum += phases[f][static_cast<size_t>(t)] * *(newest - t);
            between[k] = std::max(between[k], std::abs(sum));
        }
}

#ifdef VORN_HAS_AVX2_KERNEL
// Four phases (1, 2 and 3 computed), eight frames at a time, the three sums kept in registers; the frames
// after the last whole eight as the plain form does them.
__attribute__((target("avx2"))) void Avx2BetweenOfFour(const Phases& phases, int taps, const float* x,
                                                       size_t count, float* between) {
    const size_t whole = count / 8 * 8;
    for (size_t k = 0; k < whole; k += 8)
        _mm256_storeu_ps(between + k,
                         Avx2PeakOfThreePhases(phases[1].data(), phases[2].data(), phases[3].data(), taps,
                                               x + k, _mm256_loadu_ps(between + k)));
    PlainBetween(phases, taps, x + whole, count - whole, between + whole);
}
#endif

void Between(const Phases& phases, int taps, const float* x, size_t count, float* between, bool avx2) {
#ifdef VORN_HAS_AVX2_KERNEL
    if (avx2 && phases.size() == 4) return Avx2BetweenOfFour(phases, taps, x, count, between);
#endif
    (void)avx2;
    PlainBetween(phases, taps, x, count, between);
}

}  // namespace

TruePeakDetector::TruePeakDetector(int channels, double rate)
    : taps_(TruePeakTapsPerPhase(TruePeakFactor(rate))),
      delay_(TruePeakDelay(TruePeakFactor(rate))),
      phases_(TruePeakPhases(TruePeakFactor(rate))),
      avx2_(ProcessorHasAvx2()) {
    lines_.assign(static_cast<size_t>(std::clamp(channels, 1, 2)),
                  std::vector<float>(static_cast<size_t>(taps_ - 1), 0.0f));
    sampleRing_.assign(static_cast<size_t>(delay_ + 1), 0.0f);
    betweenRing_.assign(2, 0.0f);
}

// The loudest sample and the loudest interpolated point of each frame of the block, over the channels.
void TruePeakDetector::Detect(const float* in, std::int64_t frames) {
    const auto count = static_cast<size_t>(frames);
    const auto history = static_cast<size_t>(taps_ - 1);
    loudest_.assign(count, 0.0f);
    between_.assign(count, 0.0f);
    for (size_t c = 0; c < lines_.size(); ++c) {
        std::vector<float>& line = lines_[c];
        line.resize(history + count);
        for (size_t k = 0; k < count; ++k) {
            line[history + k] = in[k * lines_.size() + c];
            loudest_[k] = std::max(loudest_[k], std::abs(line[history + k]));
        }
        Between(phases_, taps_, line.data() + history, count, between_.data(), avx2_);
        std::copy(line.end() - static_cast<std::ptrdiff_t>(history), line.end(), line.begin());
        line.resize(history);
    }
}

void TruePeakDetector::Process(const float* in, float* peaks, std::int64_t frames) {
    Detect(in, frames);
    for (size_t k = 0; k < static_cast<size_t>(frames); ++k) {
        // The frame framesIn_ - delay_: its own sample (the oldest in the ring) and the points on either
        // side of it (the newest two).
        sampleRing_[sampleSlot_] = loudest_[k];
        betweenRing_[framesIn_ & 1] = between_[k];
        if (++sampleSlot_ == sampleRing_.size()) sampleSlot_ = 0;
        peaks[k] = std::max({sampleRing_[sampleSlot_], betweenRing_[0], betweenRing_[1]});
        ++framesIn_;
    }
}

LimiterGain::LimiterGain(int channels, double rate, int detectorDelay, const LimiterSettings& settings)
    : channels_(std::clamp(channels, 1, 2)),
      delay_(detectorDelay),
      lookAhead_(std::max(1, static_cast<int>(std::lround(settings.lookAheadMs / 1000 * rate)))),
      latency_(delay_ + lookAhead_ - 1),
      threshold_(std::pow(10.0, (settings.ceilingDbtp - kMarginDb) / 20)),
      release_(std::exp(-1000.0 / (std::max(1.0, settings.releaseMs) * rate))) {
    delayLine_.assign(static_cast<size_t>((latency_ + 1) * channels_), 0.0f);
    minRing_.assign(static_cast<size_t>(lookAhead_), 1.0);
    minSum_ = lookAhead_;
    size_t capacity = 2;
    while (capacity < static_cast<size_t>(lookAhead_) + 1) capacity *= 2;
    minQueue_.resize(capacity);
}

double LimiterGain::LargestReductionDb() const {
    return smallestGain_ < 1 ? -20 * std::log10(smallestGain_) : 0.0;
}

// Takes the gain a frame needs, returns the gain of the frame that leaves now.
double LimiterGain::NextGain(double required) {
    // The hold: the smallest gain needed over the look-ahead window, kept in a rising queue.
    const std::int64_t frame = framesIn_ - delay_;
    const size_t mask = minQueue_.size() - 1;
    while (queueSize_ > 0 && minQueue_[(queueHead_ + queueSize_ - 1) & mask].gain >= required) --queueSize_;
    minQueue_[(queueHead_ + queueSize_) & mask] = {frame, required};
    ++queueSize_;
    const std::int64_t leaving = frame - lookAhead_ + 1;
    while (minQueue_[queueHead_].frame < leaving) {
        queueHead_ = (queueHead_ + 1) & mask;
        --queueSize_;
    }
    const double held = minQueue_[queueHead_].gain;
    // The moving average of the held gains: at a peak every gain averaged is at most the one it needs.
    minSum_ += held - minRing_[boxSlot_];
    minRing_[boxSlot_] = held;
    if (++boxSlot_ == minRing_.size()) {
        boxSlot_ = 0;
        minSum_ = 0;
        for (double g : minRing_) minSum_ += g;
    }
    const double smooth = std::min(1.0, minSum_ / lookAhead_);
    gain_ = smooth < gain_ ? smooth : gain_ + (smooth - gain_) * (1 - release_);
    return gain_;
}

void LimiterGain::Process(const float* in, const float* peaks, double scale, float* out,
                          std::int64_t frames) {
    const auto channels = static_cast<size_t>(channels_);
    const size_t delaySlots = delayLine_.size() / channels;
    for (std::int64_t k = 0; k < frames; ++k) {
        const size_t index = static_cast<size_t>(k);
        const double peak = scale * peaks[index];
        const double required = peak > threshold_ ? threshold_ / peak : 1.0;
        const double gain = NextGain(required) * scale;
        ++framesIn_;
        // The delay line: the frame written now and, one slot on, the frame latency_ back.
        const size_t inSlot = delaySlot_ * channels;
        if (++delaySlot_ == delaySlots) delaySlot_ = 0;
        const size_t outSlot = delaySlot_ * channels;
        for (size_t c = 0; c < channels; ++c) {
            delayLine_[inSlot + c] = in[index * channels + c];
            out[index * channels + c] = static_cast<float>(gain * delayLine_[outSlot + c]);
        }
        const std::int64_t leaving = framesIn_ - 1 - latency_;
        if (leaving >= 0 && leaving < realFrames_) {
            ++framesOut_;
            smallestGain_ = std::min(smallestGain_, gain_);
            if (gain_ < kLimitingGain) ++limitedFrames_;
        }
    }
}

TruePeakLimiter::TruePeakLimiter(int channels, double rate, const LimiterSettings& settings)
    : channels_(std::clamp(channels, 1, 2)),
      detector_(channels_, rate),
      gain_(channels_, rate, detector_.Delay(), settings) {}

void TruePeakLimiter::Process(const float* in, float* out, std::int64_t frames) {
    peaks_.resize(static_cast<size_t>(frames));
    detector_.Process(in, peaks_.data(), frames);
    gain_.Process(in, peaks_.data(), 1.0, out, frames);
}

void TruePeakLimiter::Flush(float* out) {
    gain_.EndInput();
    const std::vector<float> silence(static_cast<size_t>(Latency() * channels_), 0.0f);
    Process(silence.data(), out, Latency());
}

}  // namespace vorn
