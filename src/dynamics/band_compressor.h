#pragma once
// A feed-forward compressor for one band of interleaved float frames (1 or 2 channels, linked: one gain
// for both). The level is the mean square of the louder channel, smoothed over `rmsMs`, in dB of full
// scale (a full-scale sine reads -3.01 dB); the gain computer has a soft knee; the gain reduction moves
// toward the computer's with the attack time constant when it deepens and the release time constant
// when it recovers; the make-up gain is added after. The level is followed frame by frame; the gain is
// computed every kGainStepFrames frames (and at the end of every call), as the time constants carry it over
// that many frames toward the computer's gain for the level there, and moves in a straight line between
// those points. With a look-ahead the detector hears each frame that
// many frames before its gain is applied to it (the output is delayed by as many frames), so the gain
// reduction is in place when a transient arrives instead of letting its attack through. With a ratio of 1
// and no make-up the output equals the input sample for sample, delayed by the look-ahead.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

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
    BandCompressor(int channels, double rate, const CompressorSettings& settings, int lookaheadFrames = 0);

    // Compresses `frames` frames of `samples` in place (delayed by the look-ahead).
    void Process(float* samples, std::int64_t frames);

    // The gain reduction (make-up not included) at the last frame, the largest so far and the mean over
    // every frame so far, in dB (0 or more).
    double CurrentReductionDb() const { return -gainDb_; }
    double LargestReductionDb() const { return largest_; }
    double AverageReductionDb() const;

    static constexpr int kGainStepFrames = 16;

  private:
    void DelayInPlace(float* samples, std::int64_t frames);
    double TargetDb() const;

    int channels_;
    CompressorSettings settings_;
    double detector_;  // per-frame coefficient of the level detector
    // The detector over a step of n frames: its level before the step times detectorCarry_[n], plus each
    // frame's square times detectorWeights_[kGainStepFrames - n + i] (no frame waits on the one before).
    std::array<double, kGainStepFrames + 1> detectorCarry_{};
    std::array<double, kGainStepFrames> detectorWeights_{};
    double attack_, release_;
    double attackStep_, releaseStep_;  // the coefficients carried over kGainStepFrames frames
    // Mean squares at or under this are below the knee: the static curve gives 0 dB, no logarithm needed.
    double kneeStartPower_;
    std::vector<float> delay_;     // the look-ahead's frames, oldest first
    std::vector<float> passing_;   // scratch: the held frames leaving the look-ahead in one call
    std::vector<double> loudest_;  // scratch: each frame's louder square in one call
    double meanSquare_ = 0;
    double gainDb_ = 0;
    float gain_ = 1;  // the linear gain at the last frame, make-up included
    double largest_ = 0;
    double reductionSum_ = 0;
    std::int64_t frames_ = 0;
};

// The time constants' per-frame coefficient: exp(-1 / (ms / 1000 * rate)), 0 for a time of 0.
double SmoothingCoefficient(double ms, double rate);

}  // namespace vorn
