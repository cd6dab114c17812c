#include "render/compressed_profile.h"

#include <algorithm>
#include <future>
#include <memory>
#include <vector>

#include "analysis/tonal_profile_meter.h"
#include "audio/audio_decoder.h"
#include "audio/loudness_meter.h"
#include "dynamics/band_dynamics_meter.h"
#include "render/audio_file_writer.h"
#include "render/dynamics_stage.h"

namespace vorn {

std::optional<CompressedMix> MeasureCompressedMix(const std::string& mixPath,
                                                  const std::array<CompressorSettings, kDynamicsBands>& bands,
                                                  bool withProfile, const std::string& writePath) {
    AudioDecoder decoder;
    if (!decoder.Open(mixPath)) return std::nullopt;
    const int channels = decoder.Info().channels;
    if (channels < 1 || channels > 2) return std::nullopt;
    const double rate = decoder.Info().sampleRate;
    DynamicsStage stage(channels, rate, bands);
    BandDynamicsMeter dynamics(2, rate);
    if (!withProfile) stage.RecordInto(&dynamics);
    std::unique_ptr<TonalProfileMeter> profile;
    if (withProfile) profile = std::make_unique<TonalProfileMeter>(channels, rate);
    AudioFileWriter writer;
    std::unique_ptr<LoudnessMeter> original;
    if (!writePath.empty()) {
        if (!writer.Open(writePath, channels, static_cast<int>(rate), {false, SampleDepth::kFloat32}))
            return std::nullopt;
        original = std::make_unique<LoudnessMeter>(channels, rate);
    }
    constexpr std::int64_t kBlock = 65536;
    if (stage.Latency() > kBlock) return std::nullopt;
    std::vector<float> block(static_cast<size_t>(kBlock * channels));
    // The meters of the mix as it comes in and as it leaves the compressors run on a second thread, on
    // copies of the block, while this one compresses and writes the next.
    std::vector<float> heardIn, heardOut;
    std::future<void> metering;
    const auto meter = [&](std::vector<float> in, std::vector<float> out) {
        if (metering.valid()) metering.get();
        heardIn = std::move(in);
        heardOut = std::move(out);
        if (!original && !profile) return;
        metering = std::async(std::launch::async, [&] {
            if (original)
                original->AddFrames(heardIn.data(), static_cast<std::int64_t>(heardIn.size()) / channels);
            if (profile)
                profile->AddFrames(heardOut.data(), static_cast<std::int64_t>(heardOut.size()) / channels);
        });
    };
    // The stage delays by its latency: that many frames of its first output are the silence before the mix.
    std::int64_t skip = stage.Latency();
    bool written = true;
    const auto take = [&](std::int64_t frames, std::vector<float> in) {
        const std::int64_t dropped = std::min(skip, frames);
        skip -= dropped;
        const float* kept = block.data() + dropped * channels;
        std::vector<float> out;
        if (profile) out.assign(kept, kept + (frames - dropped) * channels);
        meter(std::move(in), std::move(out));
        if (original && frames > dropped)
            written = writer.Write(block.data() + dropped * channels, frames - dropped) && written;
    };
    for (std::int64_t got; (got = decoder.Read(block.data(), kBlock)) > 0;) {
        std::vector<float> in;
        if (original) in.assign(block.begin(), block.begin() + got * channels);
        stage.Process(block.data(), block.data(), got);
        take(got, std::move(in));
    }
    stage.Flush(block.data());
    take(stage.Latency(), {});
    if (metering.valid()) metering.get();
    if (original && !(written && writer.Commit())) return std::nullopt;
    CompressedMix mix;
    mix.reductions = stage.Reductions();
    if (original) mix.mixLoudness = original->IntegratedLoudness();
    if (!withProfile) mix.dynamics = dynamics.Finish();
    if (profile) mix.profile = profile->Result();
    return mix;
}

std::array<CompressorSettings, kDynamicsBands> SettingsOf(const DynamicsAdvice& advice) {
    std::array<CompressorSettings, kDynamicsBands> bands;
    for (size_t b = 0; b < bands.size(); ++b) bands[b] = advice[b].settings;
    return bands;
}

std::optional<CalibratedCompression> CalibrateCompression(const std::string& mixPath, DynamicsAdvice advice,
                                                          const BandDynamics& mix, double amountPercent,
                                                          const std::string& writePath) {
    const std::optional<CompressedMix> first = MeasureCompressedMix(mixPath, SettingsOf(advice), false);
    if (!first) return std::nullopt;
    CalibrateAdvice(advice, mix, first->dynamics, amountPercent);
    std::optional<CompressedMix> second = MeasureCompressedMix(mixPath, SettingsOf(advice), true, writePath);
    if (!second) return std::nullopt;
    return CalibratedCompression{advice, first->dynamics, std::move(*second)};
}

}  // namespace vorn
