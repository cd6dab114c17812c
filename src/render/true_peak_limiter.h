#pragma once
// A look-ahead true-peak limiter for interleaved float frames (1 or 2 channels, linked: one gain for
// both). Peaks are found as the loudness meter finds them: every sample and the points between samples
// of the 4 times (2 times from 96 kHz) oversampled signal. The gain needed at each frame is held over the
// look-ahead window and smoothed by a moving average of the same length, so it is reached before the
// peak arrives without a step; it comes back with an exponential release. The output is delayed by
// Latency() frames: Process turns n frames into n frames, the first Latency() of them from the silence
// before the input. Sound below the ceiling passes unchanged (gain exactly 1).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorn {

struct LimiterSettings {
    double ceilingDbtp = -1;  // no true peak of the output above this
    double lookAheadMs = 5;   // attack and hold
    double releaseMs = 200;   // time constant of the return to unity gain
};

class TruePeakLimiter {
  public:
    TruePeakLimiter(int channels, double rate, const LimiterSettings& settings);

    int Latency() const { return latency_; }
    // Limits `frames` frames of `in` into `out` (interleaved; `out` may be `in`).
    void Process(const float* in, float* out, std::int64_t frames);
    // Ends the input: writes the last Latency() frames of it into `out`. The figures below count the
    // frames of the input only.
    void Flush(float* out);

    // The largest gain reduction so far, in dB (0 when it never acted).
    double LargestReductionDb() const;
    // Frames that left with a gain reduction of more than 0.01 dB, and all frames that left.
    std::int64_t LimitedFrames() const { return limitedFrames_; }
    std::int64_t FramesOut() const { return framesOut_; }

  private:
    void Detect(const float* in, std::int64_t frames);
    double NextGain(double required);

    int channels_;
    int factor_;
    int taps_;
    int delay_;      // the interpolation's delay (TruePeakDelay)
    int lookAhead_;  // frames of the hold and of the moving average
    int latency_;
    double threshold_;  // linear ceiling
    double release_;    // per-frame coefficient of the release
    std::vector<std::vector<float>> phases_;
    std::vector<std::vector<float>> lines_;  // per channel: the last taps_ - 1 samples, then the block
    std::vector<float> between_;             // per frame of the block: the loudest interpolated point
    std::vector<float> loudest_;             // per frame of the block: the loudest sample
    std::vector<float> interpolated_;        // scratch of one phase

    // Ring buffers, indexed by frame number modulo their size.
    std::vector<float> delayLine_;    // the input frames not yet sent out
    std::vector<float> sampleRing_;   // loudest sample per frame
    std::vector<float> betweenRing_;  // loudest interpolated point per frame (the one read at frame k)
    std::vector<double> minRing_;     // the held gains of the moving average
    struct Candidate {
        std::int64_t frame;
        double gain;
    };
    std::vector<Candidate> minQueue_;  // gains of the hold window, rising (a ring used as a deque)
    size_t queueHead_ = 0, queueSize_ = 0;
    size_t sampleSlot_ = 0, delaySlot_ = 0, boxSlot_ = 0;
    double minSum_ = 0;
    double gain_ = 1;
    double smallestGain_ = 1;
    std::int64_t framesIn_ = 0;
    std::int64_t realFrames_ = INT64_MAX;  // frames of the input, once Flush knows it
    std::int64_t framesOut_ = 0;
    std::int64_t limitedFrames_ = 0;
};

}  // namespace vorn
