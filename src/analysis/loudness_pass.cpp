#include "analysis/loudness_pass.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "analysis/analysis_state.h"
#include "analysis/tonal_profile_meter.h"
#include "analysis/wav_reader.h"
#include "audio/loudness_meter.h"
#include "dynamics/band_dynamics_meter.h"

namespace vorn {
namespace {

constexpr std::int64_t kBlockFrames = 16384;

StandardLoudness Measure(std::int64_t start, int frameBytes, std::int64_t frames, const WavFile& file,
                         double rate, TonalProfile& profile) {
    const int channels = frameBytes == 2 ? 1 : 2;
    LoudnessMeter meter(channels, rate);
    TonalProfileMeter tonal(channels, rate);
    // Band dynamics need one whole 400 ms window; shorter files skip the band split altogether.
    std::optional<BandDynamicsMeter> dynamics;
    if (static_cast<double>(frames) >= kDynamicsWindowSeconds * rate) dynamics.emplace(channels, rate);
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
        meter.AddFrames(samples.data(), got);
        tonal.AddFrames(samples.data(), got);
        if (dynamics) dynamics->AddFrames(samples.data(), got);
        done += got;
    }
    profile = tonal.Result();
    if (profile.Measured() && dynamics) profile.dynamics = dynamics->Finish();
    return FiguresOfMeter(meter);
}

}  // namespace

LoudnessPass::LoudnessPass(const AnalysisState& state, const WavFile& file, double rate) {
    const std::int64_t start = static_cast<std::int64_t>(state.dataOffset) - 1;
    const int frameBytes = state.frameBytes;
    const std::int64_t frames = state.wholeFrames;
    thread_ = std::thread([this, start, frameBytes, frames, &file, rate] {
        figures_ = Measure(start, frameBytes, frames, file, rate, profile_);
    });
}

LoudnessPass::~LoudnessPass() {
    if (thread_.joinable()) thread_.join();
}

StandardLoudness LoudnessPass::Finish() {
    if (thread_.joinable()) thread_.join();
    return figures_;
}

}  // namespace vorn
