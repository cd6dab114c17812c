#include "analysis/loudness_pass.h"

#include <algorithm>
#include <vector>

#include "analysis/analysis_state.h"
#include "analysis/tonal_profile_meter.h"
#include "analysis/wav_reader.h"
#include "audio/loudness_meter.h"
#include "dynamics/band_dynamics_meter.h"

namespace vorn {
namespace {

constexpr std::int64_t kBlockFrames = 16384;

// The frames of the import as floats, block by block, to `take(samples, frames)`.
template <typename Take>
void ReadFrames(std::int64_t start, int frameBytes, std::int64_t frames, const WavFile& file, Take take) {
    const int channels = frameBytes == 2 ? 1 : 2;
    std::vector<unsigned char> bytes(static_cast<size_t>(kBlockFrames * frameBytes));
    std::vector<float> samples(static_cast<size_t>(kBlockFrames * channels));
    for (std::int64_t done = 0; done < frames;) {
        const std::int64_t want = std::min(kBlockFrames, frames - done);
        const std::int64_t got =
            file.Read(start + done * frameBytes, want * frameBytes, bytes.data()) / frameBytes;
        if (got <= 0) break;
        for (std::int64_t i = 0; i < got * channels; ++i)
            samples[static_cast<size_t>(i)] =
                static_cast<float>(
                    DecodeSample(bytes[static_cast<size_t>(2 * i)], bytes[static_cast<size_t>(2 * i + 1)])) /
                32768.0f;
        take(samples.data(), got);
        done += got;
    }
}

StandardLoudness Measure(std::int64_t start, int frameBytes, std::int64_t frames, const WavFile& file,
                         double rate, TonalProfile& profile) {
    const int channels = frameBytes == 2 ? 1 : 2;
    LoudnessMeter meter(channels, rate);
    TonalProfileMeter tonal(channels, rate);
    ReadFrames(start, frameBytes, frames, file, [&](const float* samples, std::int64_t got) {
        meter.AddFrames(samples, got);
        tonal.AddFrames(samples, got);
    });
    profile = tonal.Result();
    return FiguresOfMeter(meter);
}

// The band dynamics of the same frames. Their band split is the longest part of the measurement, so it
// reads the file on a thread of its own. Files shorter than one 400 ms window have none.
BandDynamics MeasureDynamics(std::int64_t start, int frameBytes, std::int64_t frames, const WavFile& file,
                             double rate) {
    if (static_cast<double>(frames) < kDynamicsWindowSeconds * rate) return {};
    BandDynamicsMeter dynamics(frameBytes == 2 ? 1 : 2, rate);
    ReadFrames(start, frameBytes, frames, file,
               [&](const float* samples, std::int64_t got) { dynamics.AddFrames(samples, got); });
    return dynamics.Finish();
}

}  // namespace

LoudnessPass::LoudnessPass(const AnalysisState& state, const WavFile& file, double rate) {
    const std::int64_t start = static_cast<std::int64_t>(state.dataOffset) - 1;
    const int frameBytes = state.frameBytes;
    const std::int64_t frames = state.wholeFrames;
    thread_ = std::thread([this, start, frameBytes, frames, &file, rate] {
        figures_ = Measure(start, frameBytes, frames, file, rate, profile_);
    });
    dynamicsThread_ = std::thread([this, start, frameBytes, frames, &file, rate] {
        dynamics_ = MeasureDynamics(start, frameBytes, frames, file, rate);
    });
}

LoudnessPass::~LoudnessPass() {
    if (thread_.joinable()) thread_.join();
    if (dynamicsThread_.joinable()) dynamicsThread_.join();
}

StandardLoudness LoudnessPass::Finish() {
    if (thread_.joinable()) thread_.join();
    if (dynamicsThread_.joinable()) dynamicsThread_.join();
    if (profile_.Measured()) profile_.dynamics = dynamics_;
    return figures_;
}

}  // namespace vorn
