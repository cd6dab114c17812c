#pragma once
// The multiband compressor of the preview: the four-band split, one compressor per band with the advised
// settings, and the bands added back. Like the limiter it turns n frames into n frames, delayed by
// Latency() frames (the split's filters, its block and the compressors' look-ahead); Flush hands out the
// last Latency() frames. With every compressor idle (ratio 1, no make-up) the output is the input, delayed,
// to the rounding of single-precision sums.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "dynamics/band_compressor.h"
#include "dynamics/band_dynamics_meter.h"
#include "dynamics/band_split.h"
#include "render/block_worker.h"

namespace vorn {

// Every band compressor of the stage hears its band this long before it applies the gain.
inline constexpr double kDynamicsLookaheadMs = 10;

class DynamicsStage {
  public:
    DynamicsStage(int channels, double rate, const std::array<CompressorSettings, kDynamicsBands>& bands);
    ~DynamicsStage();
    DynamicsStage(const DynamicsStage&) = delete;
    DynamicsStage& operator=(const DynamicsStage&) = delete;

    std::int64_t Latency() const { return latency_; }
    // The frames the stage compresses at a time (its recorder gets the bands of that many).
    std::int64_t BlockFrames() const { return splitter_.BlockFrames(); }
    // Compresses `frames` frames of `in` into `out` (interleaved; `out` may be `in`).
    void Process(const float* in, float* out, std::int64_t frames);
    // Ends the input: writes the last Latency() frames into `out`.
    void Flush(float* out);

    std::array<BandReduction, kDynamicsBands> Reductions() const;

    // From now on every compressed block's bands also go to `meter` (Mid and Side of each band), so the
    // band dynamics the compressors leave are measured without splitting their output again. The meter
    // must outlive the stage's use of it; nullptr stops.
    void RecordInto(BandDynamicsMeter* meter) { recorder_ = meter; }

    // From now on the split of a stereo mix filters Right, and the two upper bands are compressed, on
    // threads of their own while the caller's works on the rest: the same numbers, for a caller with cores
    // to spare.
    void UseTwoThreads();

  private:
    void RunBlock();
    void Record();

    int channels_;
    BandSplitter splitter_;
    std::vector<std::unique_ptr<BandCompressor>> compressors_;
    std::int64_t latency_;
    std::vector<float> pending_;  // input frames waiting for a whole block
    std::vector<float> ready_;    // output frames, handed out from readAt_ on
    size_t readAt_ = 0;
    std::array<std::vector<float>, kDynamicsBands> bands_;
    BandDynamicsMeter* recorder_ = nullptr;
    std::unique_ptr<BlockWorker> upperBands_;                 // UseTwoThreads
    std::array<std::vector<float>, kDynamicsBands> midSide_;  // the bands handed to the recorder
};

}  // namespace vorn
