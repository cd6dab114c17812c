#pragma once
// Audio helpers of the matching benchmarks: generated stereo 44.1 kHz frames written as a float WAV the
// program renders from, and their tonal profile as the import measures it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/tonal_profile_meter.h"
#include "audio/loudness_meter.h"
#include "eq/fir_design.h"
#include "eq/match_eq.h"
#include "render/audio_file_writer.h"
#include "render/mix_render.h"
#include "render/render_preview.h"
#include "render/tone_loop.h"

namespace vorn::bench {

inline constexpr int kBenchRate = 44100;

inline bool WriteFloatWav(const std::string& path, const std::vector<float>& frames) {
    AudioFileWriter writer;
    if (!writer.Open(path, 2, kBenchRate, {false, SampleDepth::kFloat32})) return false;
    std::vector<float> copy = frames;  // the writer may change what it is given
    return writer.Write(copy.data(), static_cast<std::int64_t>(copy.size() / 2)) && writer.Commit();
}

// The integrated loudness of stereo frames at kBenchRate (LUFS); none when too short or too quiet.
inline std::optional<double> IntegratedLoudnessOf(const std::vector<float>& frames) {
    LoudnessMeter meter(2, kBenchRate);
    meter.AddFrames(frames.data(), static_cast<std::int64_t>(frames.size() / 2));
    return meter.IntegratedLoudness();
}

inline TonalProfile ProfileOf(const std::vector<float>& frames, double gateDb = kProfileGateDb) {
    TonalProfileMeter meter(2, kBenchRate, gateDb);
    meter.AddFrames(frames.data(), static_cast<std::int64_t>(frames.size() / 2));
    return meter.Result();
}

// The Mid/Side linear-phase FIRs of a Match EQ for a stereo mix.
inline RenderFilters MatchFilters(const MatchEq& eq, int rate) {
    RenderFilters filters;
    const int taps = FirTapsForRate(rate);
    filters.taps = {DesignLinearPhaseFir(eq.freqHz, eq.midDb, rate, taps),
                    DesignLinearPhaseFir(eq.freqHz, eq.sideDb, rate, taps)};
    filters.latency = taps / 2;
    filters.midSide = true;
    return filters;
}

// The job `vorn render` makes of a Match EQ: Mid/Side linear-phase FIRs, a 32-bit float preview, the gain
// loop to `targetLufs` under Max Limiting and the limiter at -1 dBTP. `eq` must outlive the render.
inline RenderJob MatchedRenderJob(const MatchEq& eq, const std::string& in, const std::string& out,
                                  std::optional<double> targetLufs) {
    RenderJob job;
    job.mixPath = in;
    job.outPath = out;
    job.format.depth = SampleDepth::kFloat32;
    job.targetLufs = targetLufs;
    job.ceilingDbtp = -1;
    job.maxLimitingDb = kDefaultMaxLimitingDb;
    job.design = [&eq](int rate, int) { return MatchFilters(eq, rate); };
    return job;
}

// The tone loop on `job` as `vorn render` runs it: the output measured after the limiter and `loop`'s
// Match EQ corrected by it. `loop` must outlive the render.
inline void AddToneLoop(RenderJob& job, ToneLoop& loop) {
    job.measureTone = true;
    job.retune = [&loop](const TonalProfile& output, const TonalProfile& equalized, int rate,
                         int) -> std::optional<RenderFilters> {
        if (!loop.Correct(output, equalized)) return std::nullopt;
        return MatchFilters(loop.Eq(), rate);
    };
}

}  // namespace vorn::bench
