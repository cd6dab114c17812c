#pragma once
// Loudness by ITU-R BS.1770-4 and EBU R128: integrated loudness (gated), loudness range (EBU Tech 3342),
// maximum momentary and short-term loudness, sample peak and true peak (4x oversampled below 96 kHz,
// 2x below 192 kHz). A state object: AddFrames feeds interleaved float frames (full scale = 1.0), the
// queries may be asked at any time. Loudness is in LUFS, ranges in LU, peaks in dBFS / dBTP. A query
// that has nothing to measure (silence, audio shorter than its window) returns no value, never NaN.
// Memory grows by 8 bytes per channel-less 100 ms block (about 0.3 MB for an hour).

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace vorn {

class LoudnessMeter {
  public:
    // `channels`: 1 or 2 (left and right, weighted 1.0 each); `rate` in Hz. Without `measurePeaks` only
    // the loudness is measured (SamplePeak and TruePeak have no value): the cheaper meter of a render loop
    // that needs the integrated loudness alone.
    LoudnessMeter(int channels, double rate, bool measurePeaks = true);

    void AddFrames(const float* interleaved, std::int64_t frames);

    std::optional<double> IntegratedLoudness() const;     // LUFS
    std::optional<double> LoudnessRange() const;          // LU
    std::optional<double> MaxMomentaryLoudness() const;   // LUFS, 400 ms windows every 100 ms
    std::optional<double> MaxShortTermLoudness() const;   // LUFS, 3 s windows every 100 ms
    std::optional<double> SamplePeak(int channel) const;  // dBFS
    std::optional<double> TruePeak(int channel) const;    // dBTP, never below the sample peak
    int Channels() const { return channels_; }

  private:
    struct Biquad {
        double b0, b1, b2, a1, a2;
    };
    struct ChannelState {
        double z1[2] = {0, 0}, z2[2] = {0, 0};  // the two K-weighting stages (direct form II transposed)
        double squares = 0;                     // of the block in hand
        float samplePeak = 0;
        float truePeak = 0;
        std::vector<float> history;  // the last samples, for the true-peak interpolation
        std::vector<float> line;     // history and the frames in hand, one channel
    };

    void AddSample(ChannelState& state, float sample);
    void AddStereoSamples(const float* frames, std::int64_t count);
    void EndBlock();
    void ScanTruePeak(ChannelState& state, const float* interleaved, int channel, std::int64_t frames);

    int channels_;
    Biquad shelf_{}, highPass_{};
    int blockFrames_;        // frames in 100 ms
    int framesInBlock_ = 0;  // frames of the block in hand
    std::array<ChannelState, 2> state_;
    std::vector<double> blocks_;  // energy of each 100 ms block (channels summed, mean square)
    double maxMomentary_ = -1;    // energies; -1 until a window is complete
    double maxShortTerm_ = -1;
    std::vector<double> shortTermBlocks_;  // 3 s windows every second, for the loudness range
    // True peak: `factor` phases of the interpolation filter (phase 0 is the sample itself).
    int factor_;
    int tapsPerPhase_;
    std::vector<std::vector<float>> phases_;
    float peakGain_ = 1;  // the largest sum of |coefficients| of a phase: bounds what a window can reach
    bool avx2_;           // the interpolation runs on AVX2 vectors (the same numbers as the plain loop)
    bool measurePeaks_;
};

}  // namespace vorn
