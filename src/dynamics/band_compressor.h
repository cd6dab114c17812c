#pragma once
// A feed-forward compressor for one band of interleaved float frames (1 or 2 channels, linked: one gain
// for both). The level is the mean square of the louder channel, smoothed over `rmsMs`, in dB of full
// scale (a full-scale sine reads -3.01 dB); the gain computer has a soft knee; the gain reduction moves
// toward the computer's with the attack time constant when it deepens and the release time constant
// when it recovers; the make-up gain is added after. With a ratio of 1 and no make-up the output equals
// the input sample for sample.

#include <cstdint>

namespace vorn {

struct CompressorSettings {
    double thresholdDb = 0;  // dB of full-scale mean square
    double ratio = 1;        // 1 .. 8
    double kneeDb = 6;       // width of the soft knee around the threshold
    double attackMs = 10;
    double releaseMs = 100;
    double rmsMs = 5;  // the level detector's time constant; 0 reads each frame alone
    double makeupDb = 0;
};

// What a compressor did: its average and largest gain reduction, dB.
struct BandReduction {
    double averageDb = 0;
    double largestDb = 0;
};

// The static curve: the gain in dB (0 or less, make-up not included) for a level in dB.
double CompressorGainDb(const CompressorSettings& settings, double levelDb);

class BandCompressor {
  public:
    BandCompressor(int channels, double rate, const CompressorSettings& settings);

    // Compresses `frames` frames of `samples` in place.
    void Process(float* samples, std::int64_t frames);

    // The gain reduction (make-up not included) at the last frame, the largest so far and the mean over
    // every frame so far, in dB (0 or more).
    double CurrentReductionDb() const { return -gainDb_; }
    double LargestReductionDb() const { return largest_; }
    double AverageReductionDb() const;

  private:
    int channels_;
    CompressorSettings settings_;
    double detector_;  // per-frame coefficient of the level detector
    double attack_, release_;
    // Mean squares at or under this are below the knee: the static curve gives 0 dB, no logarithm needed.
    double kneeStartPower_;
    double meanSquare_ = 0;
    double gainDb_ = 0;
    double largest_ = 0;
    double reductionSum_ = 0;
    std::int64_t frames_ = 0;
};

// The time constants' per-frame coefficient: exp(-1 / (ms / 1000 * rate)), 0 for a time of 0.
double SmoothingCoefficient(double ms, double rate);

}  // namespace vorn
