#include "render/compressed_profile.h"

#include <algorithm>
#include <vector>

#include "analysis/tonal_profile_meter.h"
#include "audio/audio_decoder.h"
#include "render/dynamics_stage.h"

namespace vorn {

std::optional<TonalProfile> CompressedProfile(const std::string& mixPath,
                                              const std::array<CompressorSettings, kDynamicsBands>& bands) {
    AudioDecoder decoder;
    if (!decoder.Open(mixPath)) return std::nullopt;
    const int channels = decoder.Info().channels;
    if (channels < 1 || channels > 2) return std::nullopt;
    const double rate = decoder.Info().sampleRate;
    DynamicsStage stage(channels, rate, bands);
    TonalProfileMeter meter(channels, rate);
    constexpr std::int64_t kBlock = 65536;
    std::vector<float> block(static_cast<size_t>(kBlock * channels));
    // The stage delays by its latency: that many frames of its first output are the silence before the mix.
    std::int64_t skip = stage.Latency();
    const auto measure = [&](std::int64_t frames) {
        const std::int64_t dropped = std::min(skip, frames);
        skip -= dropped;
        meter.AddFrames(block.data() + dropped * channels, frames - dropped);
    };
    for (std::int64_t got; (got = decoder.Read(block.data(), kBlock)) > 0;) {
        stage.Process(block.data(), block.data(), got);
        measure(got);
    }
    if (stage.Latency() > kBlock) return std::nullopt;
    stage.Flush(block.data());
    measure(stage.Latency());
    TonalProfile profile = meter.Result();
    if (!profile.Measured()) return std::nullopt;
    return profile;
}

}  // namespace vorn
