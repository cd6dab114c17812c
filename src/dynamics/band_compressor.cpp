/*
 * Evens out the level of one band by turning it down as it rises above a threshold. Process
 * squares the incoming frames, then delays them, and then walks in short steps: the weighted
 * squares update the mean square, TargetDb turns that into a wanted gain, and the smoothed gain is
 * ramped over the delayed frames. Detector level, gain and delay line carry over between calls, so
 * a stream has to pass through one object in order.
 */
#include "dynamics/band_compressor.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace vorn {
namespace {

constexpr double kSilenceDb = -200;
constexpr double kNepersPerDb = 0.11512925464970229;  // ln(10) / 20: 10^(dB / 20) = exp(dB * this)

}  // namespace

double SmoothingCoefficient(double ms, double rate) {
    return ms <= 0 ? 0 : std::exp(-1.0 / (ms / 1000.0 * rate));
}

// With threshold -20, ratio 4 and knee 6 the slope is -0.75: a level of -10 gives -7.5 dB, and one
// at the threshold gives -0.75 * 9 / 12 = -0.56 dB. With a knee of 0 the middle case cannot be
// reached, so nothing is divided by 0.
double CompressorGainDb(const CompressorSettings& settings, double levelDb) {
    const double slope = 1.0 / std::max(settings.ratio, 1.0) - 1.0;  // 0 .. -1
    const double over = levelDb - settings.thresholdDb;
    const double knee = std::max(settings.kneeDb, 0.0);
    if (2 * over <= -knee) return 0;
    if (2 * over < knee) return slope * (over + knee / 2) * (over + knee / 2) / (2 * knee);
    return slope * over;
}

// The step coefficients are powers of attack_ and release_, so those two members have to stay
// declared before them. At a ratio of 1 the knee start is infinite, which makes TargetDb return 0
// at any level.
BandCompressor::BandCompressor(int channels, double rate, const CompressorSettings& settings,
                               int lookaheadFrames)
    : channels_(channels),
      settings_(settings),
      detector_(SmoothingCoefficient(settings.rmsMs, rate)),
      attack_(SmoothingCoefficient(settings.attackMs, rate)),
      release_(SmoothingCoefficient(settings.releaseMs, rate)),
      attackStep_(std::pow(attack_, kGainStepFrames)),
      releaseStep_(std::pow(release_, kGainStepFrames)),
      kneeStartPower_(settings.ratio <= 1
                          ? std::numeric_limits<double>::infinity()
                          : std::pow(10.0, (settings.thresholdDb - std::max(settings.kneeDb, 0.0) / 2) / 10)),
      delay_(static_cast<size_t>(std::max(0, lookaheadFrames) * channels), 0.0f),
      gain_(static_cast<float>(std::exp(settings.makeupDb * kNepersPerDb))) {
    for (int n = 0; n <= kGainStepFrames; ++n)
        detectorCarry_[static_cast<size_t>(n)] = std::pow(detector_, n);
    for (int i = 0; i < kGainStepFrames; ++i)
        detectorWeights_[static_cast<size_t>(i)] =
            (1 - detector_) * detectorCarry_[static_cast<size_t>(kGainStepFrames - 1 - i)];
}

double BandCompressor::TargetDb() const {
    if (meanSquare_ <= kneeStartPower_) return 0;
    return CompressorGainDb(settings_, meanSquare_ > 0 ? 10 * std::log10(meanSquare_) : kSilenceDb);
}

// Delays the frames by the look-ahead: the held frames come out first, the last ones of `samples` are held.
void BandCompressor::DelayInPlace(float* samples, std::int64_t frames) {
    if (delay_.empty()) return;
    const auto held = static_cast<std::int64_t>(delay_.size()) / channels_;
    const std::int64_t through = std::min(held, frames);
    // The oldest `through` held frames leave; the newest `through` input frames enter at the end.
    std::vector<float>& passing = passing_;
    passing.assign(delay_.begin(), delay_.begin() + through * channels_);
    std::copy(delay_.begin() + through * channels_, delay_.end(), delay_.begin());
    // The newest input has to be saved before the shift below overwrites it, and that shift runs
    // backward because its ranges can overlap. With 2 frames held and 5 coming in, the first 3
    // move up by 2 and the 2 held ones go in front.
    std::copy(samples + (frames - through) * channels_, samples + frames * channels_,
              delay_.end() - through * channels_);
    std::copy_backward(samples, samples + (frames - through) * channels_, samples + frames * channels_);
    std::copy(passing.begin(), passing.end(), samples);
}

void BandCompressor::Process(float* samples, std::int64_t frames) {
    const bool idle = settings_.ratio <= 1 && settings_.makeupDb == 0;
    std::vector<double>& loudest = loudest_;
    loudest.resize(static_cast<size_t>(frames));
    if (channels_ == 2) {
        for (std::int64_t f = 0; f < frames; ++f) {
            const double left = samples[2 * f], right = samples[2 * f + 1];
            loudest[static_cast<size_t>(f)] = std::max(left * left, right * right);
        }
    } else {
        for (std::int64_t f = 0; f < frames; ++f)
            loudest[static_cast<size_t>(f)] = double{samples[f]} * samples[f];
    }
    // The squares are taken before this delay; measured after it, the detector would hear each
    // frame no earlier than the gain is applied to it.
    DelayInPlace(samples, frames);
    for (std::int64_t start = 0; start < frames; start += kGainStepFrames) {
        const auto count = static_cast<int>(std::min<std::int64_t>(kGainStepFrames, frames - start));
        const double* weights = detectorWeights_.data() + (kGainStepFrames - count);
        const double* heard = loudest.data() + start;
        double sum = 0;
        for (int f = 0; f < count; ++f) sum += weights[f] * heard[f];
        meanSquare_ = detectorCarry_[static_cast<size_t>(count)] * meanSquare_ + sum;
        const double target = TargetDb();
        const bool deeper = target < gainDb_;
        // A short last step of 4 frames needs the 4th power of the coefficient, as the stored ones
        // are for 16.
        const double coefficient = count == kGainStepFrames ? (deeper ? attackStep_ : releaseStep_)
                                                            : std::pow(deeper ? attack_ : release_, count);
        const double before = gainDb_;
        gainDb_ = coefficient * gainDb_ + (1 - coefficient) * target;
        largest_ = std::max(largest_, -gainDb_);
        // A trapezoid sum: going from 0 to -2 dB over 16 frames adds 16, an average of 1 dB per
        // frame.
        reductionSum_ -= 0.5 * (before + gainDb_) * count;
        frames_ += count;
        if (idle) continue;
        const float from = gain_;
        gain_ = static_cast<float>(std::exp((gainDb_ + settings_.makeupDb) * kNepersPerDb));
        const float slope = (gain_ - from) / static_cast<float>(count);
        float* step = samples + start * channels_;
        for (int f = 0; f < count; ++f) {
            // f + 1 makes the last frame of the step land on gain_, up to rounding, which is where
            // the next ramp starts.
            const float gain = from + slope * static_cast<float>(f + 1);
            for (int c = 0; c < channels_; ++c) step[f * channels_ + c] *= gain;
        }
    }
}

double BandCompressor::AverageReductionDb() const {
    return frames_ > 0 ? reductionSum_ / static_cast<double>(frames_) : 0;
}

}  // namespace vorn
