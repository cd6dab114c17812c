#include "render/compressed_profile.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <limits>
#include <vector>

#include "analysis/tonal_profile_meter.h"
#include "audio/audio_decoder.h"
#include "audio/loudness_meter.h"
#include "dynamics/band_dynamics_meter.h"
#include "render/audio_file_writer.h"
#include "render/block_worker.h"
#include "render/dynamics_stage.h"

namespace vorn {

std::optional<CompressedMix> MeasureCompressedMix(const std::string& mixPath,
                                                  const std::array<CompressorSettings, kDynamicsBands>& bands,
                                                  const std::string& writePath,
                                                  const MeasureProgress& progress) {
    AudioDecoder decoder;
    if (!decoder.Open(mixPath)) return std::nullopt;
    const int channels = decoder.Info().channels;
    if (channels < 1 || channels > 2) return std::nullopt;
    const double rate = decoder.Info().sampleRate;
    DynamicsStage stage(channels, rate, bands);
    stage.UseTwoThreads();
    TonalProfileMeter profile(channels, rate), incoming(channels, rate);
    LoudnessMeter original(channels, rate), compressed(channels, rate, false);
    AudioFileWriter writer;
    if (!writer.Open(writePath, channels, static_cast<int>(rate), {false, SampleDepth::kFloat32}))
        return std::nullopt;
    constexpr std::int64_t kBlock = 65536;
    if (stage.Latency() > kBlock) return std::nullopt;
    std::vector<float> block(static_cast<size_t>(kBlock * channels));
    // The meters of the mix as it comes in and as it leaves the compressors run on two threads of their own
    // (the profiles on one, the loudness and the writer on the other), on copies of the block, while this
    // one compresses the next.
    std::vector<float> heardIn, heardOut, toWrite;
    bool written = true;
    BlockWorker profiles, levels;  // after what their tasks use, so that they end first
    const auto meter = [&](std::vector<float> in, std::vector<float> out) {
        profiles.Wait();
        levels.Wait();
        heardIn = std::move(in);
        heardOut = std::move(out);
        const auto inFrames = static_cast<std::int64_t>(heardIn.size()) / channels;
        const auto outFrames = static_cast<std::int64_t>(heardOut.size()) / channels;
        profiles.Run([&, inFrames, outFrames] {
            incoming.AddFrames(heardIn.data(), inFrames);
            profile.AddFrames(heardOut.data(), outFrames);
        });
        levels.Run([&, inFrames, outFrames] {
            original.AddFrames(heardIn.data(), inFrames);
            compressed.AddFrames(heardOut.data(), outFrames);
            // A copy: the writer may change what it is given, and the profiles read the block meanwhile.
            toWrite = heardOut;
            if (outFrames > 0) written = writer.Write(toWrite.data(), outFrames) && written;
        });
    };
    // The stage delays by its latency: that many frames of its first output are the silence before the mix.
    std::int64_t skip = stage.Latency();
    const auto take = [&](std::int64_t frames, std::vector<float> in) {
        const std::int64_t dropped = std::min(skip, frames);
        skip -= dropped;
        const float* kept = block.data() + dropped * channels;
        meter(std::move(in), std::vector<float>(kept, kept + (frames - dropped) * channels));
    };
    const std::int64_t total = decoder.Info().frames;
    std::int64_t read = 0;
    bool stopped = false;
    for (std::int64_t got; !stopped && (got = decoder.Read(block.data(), kBlock)) > 0;) {
        read += got;
        if (progress && total > 0)
            stopped = !progress(std::min(1.0, static_cast<double>(read) / static_cast<double>(total)));
        std::vector<float> in(block.begin(), block.begin() + got * channels);
        stage.Process(block.data(), block.data(), got);
        take(got, std::move(in));
    }
    if (!stopped) {
        stage.Flush(block.data());
        take(stage.Latency(), {});
    }
    profiles.Wait();
    levels.Wait();
    if (stopped || !(written && writer.Commit())) return std::nullopt;
    CompressedMix mix;
    mix.profile = profile.Result();
    mix.incoming = incoming.Result();
    mix.reductions = stage.Reductions();
    mix.mixLoudness = original.IntegratedLoudness();
    mix.compressedLoudness = compressed.IntegratedLoudness();
    return mix;
}

TonalProfile CompressedProfileFrom(const TonalProfile& imported, const CompressedMix& mix) {
    const TonalProfile& after = mix.profile;
    const TonalProfile& before = mix.incoming;
    if (!imported.Measured() || !after.Measured() || !before.Measured() ||
        imported.freqHz.size() != after.freqHz.size() || before.freqHz.size() != after.freqHz.size())
        return after;
    TonalProfile moved = imported;
    for (size_t c = 0; c < moved.powerDb.size(); ++c)
        for (size_t k = 0; k < moved.freqHz.size(); ++k) {
            const double from = before.powerDb[c][k], to = after.powerDb[c][k];
            double& level = moved.powerDb[c][k];
            if (level <= kProfileFloorDb || from <= kProfileFloorDb || to <= kProfileFloorDb)
                level = to;
            else
                level = std::max(kProfileFloorDb, level + to - from);
        }
    return moved;
}

namespace {

// A mix at least this long is measured in two halves at once.
constexpr double kHalvesFromSeconds = 60;
// The second half's compressors start this long before it, so that their split and detectors have
// settled when its measured frames come; those frames are not measured.
constexpr double kSettleSeconds = 2;

// The band levels the compressors leave in the 400 ms windows of frames [first, last) of the mix (the
// windows a measure of the whole mix makes there: from the hop at or after `first` to the one at or after
// `last`), into `meter`. The stage starts `settle` frames before `first`; what it hands on while it
// settles is not measured.
bool MeasureSpan(const std::string& mixPath, const std::array<CompressorSettings, kDynamicsBands>& bands,
                 std::int64_t first, std::int64_t last, std::int64_t settle, BandDynamicsMeter& meter,
                 const MeasureProgress& progress) {
    AudioDecoder decoder;
    if (!decoder.Open(mixPath)) return false;
    const int channels = decoder.Info().channels;
    DynamicsStage stage(channels, decoder.Info().sampleRate, bands);
    stage.UseTwoThreads();
    const std::int64_t start = std::max<std::int64_t>(0, first - settle);
    const std::int64_t hop = meter.HopFrames();
    const std::int64_t from = meter.HopAtOrAfter(first);
    const std::int64_t to =
        last == std::numeric_limits<std::int64_t>::max() ? last : meter.HopAtOrAfter(last);
    // The stage hands on its bands from the frame it started at, `start`, the frames of the whole mix's
    // measure counted alike (both are late by the same split and look-ahead). The hops before `from` that
    // the first windows ending after it span are measured too: they make those windows and no window of
    // their own.
    const std::int64_t lead = std::min(from - start, (BandDynamicsMeter::kHopsPerWindow - 1) * hop);
    meter.Limit(from - lead - start, to - from + lead);
    stage.RecordInto(&meter);
    constexpr std::int64_t kBlock = 65536;
    std::vector<float> block(static_cast<size_t>(kBlock * channels));
    std::int64_t at = 0;  // frames of the mix read
    // The last frames of the span come out of the stage up to its latency late: the mix goes on that far.
    const std::int64_t end = last == std::numeric_limits<std::int64_t>::max() ? last : last + stage.Latency();
    // The part done is counted to the end of the span, or of the mix for a span to its end.
    const double span = static_cast<double>(std::max<std::int64_t>(
        1, (end == std::numeric_limits<std::int64_t>::max() ? decoder.Info().frames : end) - start));
    for (std::int64_t got; at < end && (got = decoder.Read(block.data(), std::min(kBlock, end - at))) > 0;) {
        const std::int64_t skip = std::clamp<std::int64_t>(start - at, 0, got);
        at += got;
        if (progress && !progress(std::clamp(static_cast<double>(at - start) / span, 0.0, 1.0))) return false;
        if (skip < got)
            stage.Process(block.data() + skip * channels, block.data() + skip * channels, got - skip);
    }
    stage.Flush(block.data());
    return true;
}

}  // namespace

std::optional<BandDynamics> CompressedBandDynamics(
    const std::string& mixPath, const std::array<CompressorSettings, kDynamicsBands>& bands,
    const MeasureProgress& progress, bool inHalves) {
    AudioDecoder decoder;
    if (!decoder.Open(mixPath)) return std::nullopt;
    const AudioFileInfo info = decoder.Info();
    if (info.channels < 1 || info.channels > 2) return std::nullopt;
    BandDynamicsMeter early(2, info.sampleRate), late(2, info.sampleRate);
    if (!inHalves || static_cast<double>(info.frames) < kHalvesFromSeconds * info.sampleRate) {
        if (!MeasureSpan(mixPath, bands, 0, std::numeric_limits<std::int64_t>::max(), 0, early, progress))
            return std::nullopt;
        return early.Finish();
    }
    const std::int64_t half = info.frames / 2;
    const auto settle = static_cast<std::int64_t>(kSettleSeconds * info.sampleRate);
    // The first half reports for both (the second runs beside it, about as long): only this thread may.
    // When the first stops, the second stops at its next block.
    std::atomic<bool> stop = false;
    std::future<bool> second = std::async(std::launch::async, [&] {
        return MeasureSpan(mixPath, bands, half, std::numeric_limits<std::int64_t>::max(), settle, late,
                           [&stop](double) { return !stop.load(); });
    });
    const bool first = MeasureSpan(mixPath, bands, 0, half, 0, early, progress);
    if (!first) stop = true;
    if (!second.get() || !first) return std::nullopt;
    early.Append(late);
    return early.Finish();
}

std::array<CompressorSettings, kDynamicsBands> SettingsOf(const DynamicsAdvice& advice) {
    std::array<CompressorSettings, kDynamicsBands> bands;
    for (size_t b = 0; b < bands.size(); ++b) bands[b] = advice[b].settings;
    return bands;
}

std::optional<DynamicsAdvice> CorrectAdviceOnMix(const std::string& mixPath, DynamicsAdvice full,
                                                 const BandDynamics& mix, const MeasureProgress& progress) {
    const std::optional<BandDynamics> achieved = CompressedBandDynamics(mixPath, SettingsOf(full), progress);
    if (!achieved) return std::nullopt;
    CalibrateAdvice(full, mix, *achieved);
    return full;
}

std::optional<CalibratedCompression> CalibrateCompression(const std::string& mixPath, DynamicsAdvice full,
                                                          const BandDynamics& mix, double amountPercent,
                                                          const std::string& writePath,
                                                          const MeasureProgress& progress) {
    // The correction pass is about a third of the measuring (it runs on both cores), the written one the
    // rest.
    const auto part = [&progress](double from, double share) -> MeasureProgress {
        if (!progress) return {};
        return [&progress, from, share](double done) { return progress(from + share * done); };
    };
    const std::optional<DynamicsAdvice> corrected = CorrectAdviceOnMix(mixPath, full, mix, part(0, 0.35));
    if (!corrected) return std::nullopt;
    const DynamicsAdvice advice = AdviceAtAmount(*corrected, mix, amountPercent);
    std::optional<CompressedMix> compressed =
        MeasureCompressedMix(mixPath, SettingsOf(advice), writePath, part(0.35, 0.65));
    if (!compressed) return std::nullopt;
    return CalibratedCompression{advice, std::move(*compressed)};
}

}  // namespace vorn
