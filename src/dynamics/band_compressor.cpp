#include "dynamics/band_compressor.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vorn {
namespace {

constexpr double kSilenceDb = -200;
constexpr double kNepersPerDb = 0.11512925464970229;  // ln(10) / 20: 10^(dB / 20) = exp(dB * this)

}  // namespace

double SmoothingCoefficient(double ms, double rate) {
    return ms <= 0 ? 0 : std::exp(-1.0 / (ms / 1000.0 * rate));
}

double CompressorGainDb(const CompressorSettings& settings, double levelDb) {
    const double slope = 1.0 / std::max(settings.ratio, 1.0) - 1.0;  // 0 .. -1
    const double over = levelDb - settings.thresholdDb;
    const double knee = std::max(settings.kneeDb, 0.0);
    if (2 * over <= -knee) return 0;
    if (2 * over < knee) return slope * (over + knee / 2) * (over + knee / 2) / (2 * knee);
    return slope * over;
}

BandCompressor::BandCompressor(int channels, double rate, const CompressorSettings& settings)
    : channels_(channels),
      settings_(settings),
      detector_(SmoothingCoefficient(settings.rmsMs, rate)),
      attack_(SmoothingCoefficient(settings.attackMs, rate)),
      release_(SmoothingCoefficient(settings.releaseMs, rate)),
      kneeStartPower_(
          settings.ratio <= 1
              ? std::numeric_limits<double>::infinity()
              : std::pow(10.0, (settings.thresholdDb - std::max(settings.kneeDb, 0.0) / 2) / 10)) {}

void BandCompressor::Process(float* samples, std::int64_t frames) {
    const bool idle = settings_.ratio <= 1 && settings_.makeupDb == 0;
    for (std::int64_t f = 0; f < frames; ++f) {
        float* frame = samples + f * channels_;
        double loudest = 0;
        for (int c = 0; c < channels_; ++c) loudest = std::max(loudest, double{frame[c]} * frame[c]);
        meanSquare_ = detector_ * meanSquare_ + (1 - detector_) * loudest;
        double target = 0;
        if (meanSquare_ > kneeStartPower_)
            target = CompressorGainDb(settings_, meanSquare_ > 0 ? 10 * std::log10(meanSquare_) : kSilenceDb);
        const double coefficient = target < gainDb_ ? attack_ : release_;
        gainDb_ = coefficient * gainDb_ + (1 - coefficient) * target;
        largest_ = std::max(largest_, -gainDb_);
        reductionSum_ -= gainDb_;
        ++frames_;
        if (idle) continue;
        const auto gain = static_cast<float>(std::exp((gainDb_ + settings_.makeupDb) * kNepersPerDb));
        for (int c = 0; c < channels_; ++c) frame[c] *= gain;
    }
}

double BandCompressor::AverageReductionDb() const {
    return frames_ > 0 ? reductionSum_ / static_cast<double>(frames_) : 0;
}

}  // namespace vorn
