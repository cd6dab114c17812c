#pragma once
// A look-ahead true-peak limiter for interleaved float frames (1 or 2 channels, linked: one gain for
// both). Peaks are found as the loudness meter finds them: every sample and the points between samples
// of the 4 times (2 times from 96 kHz) oversampled signal. The gain needed at each frame is held over the
// look-ahead window and smoothed by a moving average of the same length, so it is reached before the
// peak arrives without a step; it comes back with an exponential release. The output is delayed by
// Latency() frames: Process turns n frames into n frames, the first Latency() of them from the silence
// before the input. Sound below the ceiling passes unchanged (gain exactly 1).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorn {

struct LimiterSettings {
    double ceilingDbtp = -1;  // no true peak of the output above this
    double lookAheadMs = 5;   // attack and hold
    double releaseMs = 200;   // time constant of the return to unity gain
};

// The limiter's first half: the peak each frame of the input must be kept under the ceiling by, over
// the channels (its loudest sample and the loudest interpolated points on either side of it). It depends
// on the input alone, so a render that tries several gains on the same input finds the peaks once and
// scales them.
class TruePeakDetector {
  public:
    TruePeakDetector(int channels, double rate);

    // peaks[k] is the peak of the input frame Delay() frames before frame k (silence before the start).
    int Delay() const { return delay_; }
    // Interleaved `in` (1 or 2 channels) to one peak per frame (linear, not negative).
    void Process(const float* in, float* peaks, std::int64_t frames);

  private:
    void Detect(const float* in, std::int64_t frames);

    int taps_;
    int delay_;  // the interpolation's delay (TruePeakDelay)
    std::vector<std::vector<float>> phases_;
    std::vector<std::vector<float>> lines_;  // per channel: the last taps_ - 1 samples, then the block
    std::vector<float> between_;             // per frame of the block: the loudest interpolated point
    std::vector<float> loudest_;             // per frame of the block: the loudest sample
    std::vector<float> sampleRing_;          // loudest sample per frame, the last delay_ + 1
    std::vector<float> betweenRing_;         // loudest interpolated point per frame (the one read at k)
    size_t sampleSlot_ = 0;
    std::int64_t framesIn_ = 0;
    bool avx2_;  // the interpolation runs on AVX2 vectors (the same numbers as the plain loop)
};

// The limiter's second half: the gain from the detector's peaks, applied to the input delayed. The input
// may come scaled by `scale` (its peaks scale alike), so that one detection serves every gain a loudness
// loop tries.
class LimiterGain {
  public:
    // `detectorDelay`: TruePeakDetector::Delay() of the detector the peaks come from.
    LimiterGain(int channels, double rate, int detectorDelay, const LimiterSettings& settings);

    int Latency() const { return latency_; }
    // Frames `in` times `scale`, limited by their `peaks` (times `scale`), into `out` (may be `in`),
    // Latency() frames late.
    void Process(const float* in, const float* peaks, double scale, float* out, std::int64_t frames);
    // The input has ended: the frames processed from now on are the silence that flushes the delay, and
    // the figures below do not count them.
    void EndInput() { realFrames_ = std::min(realFrames_, framesIn_); }

    double LargestReductionDb() const;
    std::int64_t LimitedFrames() const { return limitedFrames_; }
    std::int64_t FramesOut() const { return framesOut_; }

  private:
    double NextGain(double required);

    int channels_;
    int delay_;
    int lookAhead_;  // frames of the hold and of the moving average
    int latency_;
    double threshold_;  // linear ceiling
    double release_;    // per-frame coefficient of the release
    // Ring buffers, indexed by frame number modulo their size.
    std::vector<float> delayLine_;  // the input frames not yet sent out
    std::vector<double> minRing_;   // the held gains of the moving average
    struct Candidate {
        std::int64_t frame;
        double gain;
    };
    std::vector<Candidate> minQueue_;  // gains of the hold window, rising (a ring used as a deque)
    size_t queueHead_ = 0, queueSize_ = 0;
    size_t delaySlot_ = 0, boxSlot_ = 0;
    double minSum_ = 0;
    double gain_ = 1;
    double smallestGain_ = 1;
    std::int64_t framesIn_ = 0;
    std::int64_t realFrames_ = INT64_MAX;  // frames of the input, once EndInput knows it
    std::int64_t framesOut_ = 0;
    std::int64_t limitedFrames_ = 0;
};

class TruePeakLimiter {
  public:
    TruePeakLimiter(int channels, double rate, const LimiterSettings& settings);

    int Latency() const { return gain_.Latency(); }
    // Limits `frames` frames of `in` into `out` (interleaved; `out` may be `in`).
    void Process(const float* in, float* out, std::int64_t frames);
    // Ends the input: writes the last Latency() frames of it into `out`. The figures below count the
    // frames of the input only.
    void Flush(float* out);

    // The largest gain reduction so far, in dB (0 when it never acted).
    double LargestReductionDb() const { return gain_.LargestReductionDb(); }
    // Frames that left with a gain reduction of more than 0.01 dB, and all frames that left.
    std::int64_t LimitedFrames() const { return gain_.LimitedFrames(); }
    std::int64_t FramesOut() const { return gain_.FramesOut(); }

  private:
    int channels_;
    TruePeakDetector detector_;
    LimiterGain gain_;
    std::vector<float> peaks_;
};

}  // namespace vorn
