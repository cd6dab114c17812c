/*
 * Tries the band dynamics matching on generated music. MatchingReport widens the level swings of a
 * track by known factors, renders the result towards the original with and without the band
 * compressors, and prints how much of the added spread and loudness range is gone and how hard the
 * limiter worked. TransparencyReport renders a track against itself and measures what changed,
 * then tests the band splitter alone. Audio is passed around as interleaved stereo floats, and
 * Render goes through files with fixed names in one shared folder. The result tells whether the
 * renders succeeded; the printed figures are not held against limits.
 */
#include "dynamics_bench.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/tonal_profile_meter.h"
#include "audio/audio_decoder.h"
#include "audio/loudness_meter.h"
#include "bench_audio.h"
#include "dynamics/band_dynamics_meter.h"
#include "dynamics/band_split.h"
#include "dynamics/dynamics_advice.h"
#include "eq/match_eq.h"
#include "render/audio_file_writer.h"
#include "render/compressed_profile.h"
#include "render/mix_render.h"
#include "support/audio_maker.h"
#include "support/music_maker.h"
#include "support/temp_folder.h"

namespace vorn::bench {
namespace {

using vorn::testing::ReadFloats;
using vorn::testing::TempFolder;

constexpr int kRate = kBenchRate;
constexpr double kTrackSeconds = 30;

BandDynamics DynamicsOf(const std::vector<float>& frames) {
    BandDynamicsMeter meter(2, kRate);
    meter.AddFrames(frames.data(), static_cast<std::int64_t>(frames.size() / 2));
    return meter.Finish();
}

struct Loudness {
    double integrated = -70, range = 0;
};

Loudness LoudnessOf(const std::vector<float>& frames) {
    LoudnessMeter meter(2, kRate);
    meter.AddFrames(frames.data(), static_cast<std::int64_t>(frames.size() / 2));
    // A value the meter cannot give falls back to -70 LUFS or a range of 0, so callers can
    // calculate without checking.
    return {meter.IntegratedLoudness().value_or(-70), meter.LoudnessRange().value_or(0)};
}

// A known expansion: each band split off (the compressor's own split), its level followed by a detector
// of 20 ms and moved away from the band's long-term level by `factor[b]` times the distance (an upward and
// downward expander of ratio 1 : 1 + factor around the mean, limited to +-15 dB), the bands summed.
std::vector<float> Expanded(const std::vector<float>& frames,
                            const std::array<double, kDynamicsBands>& factor) {
    BandSplitter split(2, kRate, kDynamicsCrossoversHz);
    const std::int64_t block = split.BlockFrames();
    const auto count = static_cast<std::int64_t>(frames.size() / 2);
    std::array<std::vector<float>, kDynamicsBands> bands;
    std::array<std::vector<float>, kDynamicsBands> whole;
    std::vector<float> in(static_cast<size_t>(2 * block));
    // The splitter delays its output by Latency() frames, so the loop runs that much past the end
    // of the input and feeds zeros to push the tail out. Without it, the reads at i + Latency()
    // below would run past the collected bands.
    for (std::int64_t start = 0; start < count + split.Latency(); start += block) {
        std::fill(in.begin(), in.end(), 0.0f);
        for (std::int64_t i = 0; i < block && start + i < count; ++i)
            for (int c = 0; c < 2; ++c)
                in[static_cast<size_t>(2 * i + c)] = frames[static_cast<size_t>(2 * (start + i) + c)];
        split.Process(in.data(), bands);
        for (int b = 0; b < kDynamicsBands; ++b)
            whole[static_cast<size_t>(b)].insert(whole[static_cast<size_t>(b)].end(),
                                                 bands[static_cast<size_t>(b)].begin(),
                                                 bands[static_cast<size_t>(b)].end());
    }
    std::vector<float> out(frames.size(), 0.0f);
    // The one-pole smoothing factor for 20 ms: 0.02 * 44100 = 882 frames, so exp(-1 / 882), about
    // 0.9989 per frame.
    const double coefficient = std::exp(-1.0 / (0.02 * kRate));
    for (int b = 0; b < kDynamicsBands; ++b) {
        const std::vector<float>& band = whole[static_cast<size_t>(b)];
        double mean = 0;
        for (float v : band) mean += static_cast<double>(v) * v;
        const double meanDb = 10 * std::log10(mean / static_cast<double>(band.size()) + 1e-20);
        // The detector starts at the band's long-term power instead of at zero; from zero, the
        // opening would count as far below the mean and be turned down.
        double power = mean / static_cast<double>(band.size());
        for (std::int64_t i = 0; i < count; ++i) {
            const size_t at = static_cast<size_t>(2 * (i + split.Latency()));
            // The detector follows the mid signal and gives one gain for both channels, so the
            // expansion leaves the balance between left and right within a band alone.
            const double m = 0.5 * (band[at] + band[at + 1]);
            power = coefficient * power + (1 - coefficient) * 2 * m * m;
            // With a factor of 0.8, a level 10 dB above the mean is raised by 8 dB (gain 2.51) and
            // one 10 dB below is lowered by 8 dB; 20 dB above would ask for 16 and is held at 15.
            // The 1e-20 keeps the logarithm finite in silence, at -200 dB.
            const double gainDb = std::clamp(
                factor[static_cast<size_t>(b)] * (10 * std::log10(power + 1e-20) - meanDb), -15.0, 15.0);
            const double gain = std::pow(10.0, gainDb / 20);
            // `at` already skips the splitter's delay, so the output lines up frame by frame with
            // the input and has its length.
            out[static_cast<size_t>(2 * i)] += static_cast<float>(gain * band[at]);
            out[static_cast<size_t>(2 * i + 1)] += static_cast<float>(gain * band[at + 1]);
        }
    }
    return out;
}

struct Preview {
    bool ok = false;
    std::vector<float> frames;
    double reductionDb = 0;  // the limiter's deepest gain reduction
    double loudnessMiss = 0;
};

// The preview as `vorn render` makes it: the advised band compressors when `dynamics`, their ratios
// corrected by one measuring pass and the compressed mix written by a second, the Match EQ of the reference's
// profile and the mix's as they leave it (Mid/Side FIRs), the gain loop to the reference's loudness and the
// limiter at -1 dBTP.
Preview Render(TempFolder& folder, const std::vector<float>& mix, const std::vector<float>& reference,
               bool dynamics) {
    // `ok` stays false until the last step, so an early return hands back a failed, empty preview.
    Preview p;
    const std::string in = folder.File("mix.wav"), out = folder.File("out.wav");
    if (!WriteFloatWav(in, mix)) return p;
    TonalProfile mixProfile = ProfileOf(mix);
    std::string rendered = in;  // with the compressors, the compressed mix they wrote
    if (dynamics) {
        const BandDynamics mixDynamics = DynamicsOf(mix);
        rendered = folder.File("compressed.wav");
        const std::optional<CalibratedCompression> calibrated = CalibrateCompression(
            in, AdviseDynamics(mixDynamics, DynamicsOf(reference)), mixDynamics, 100, rendered);
        if (!calibrated) return p;
        // The EQ must be computed from what the compressors leave, as they shift the tonal balance
        // themselves; the profile of the raw mix would correct the wrong signal.
        mixProfile = calibrated->compressed.profile;
    }
    const MatchEq eq = ComputeMatchEq(mixProfile, ProfileOf(reference), MatchEqSettings{});
    if (eq.Empty()) return p;
    // The job's design callback keeps a reference to `eq`, so `eq` has to live until RenderMix
    // returns.
    RenderJob job = MatchedRenderJob(eq, rendered, out, LoudnessOf(reference).integrated);
    const RenderResult result = RenderMix(job);
    if (!result.ok) return p;
    p.frames = ReadFloats(out);
    p.reductionDb = result.largestReductionDb;
    // Signed, output minus target: -9.8 LUFS against a target of -10 gives +0.2.
    p.loudnessMiss = result.outputLoudness.value_or(-70) - *job.targetLufs;
    p.ok = !p.frames.empty();
    return p;
}

struct Case {
    const char* name;
    testing::TrackStyle style;
    // One factor per band for Expanded, lowest band first; 0 would leave a band's level as it is.
    std::array<double, kDynamicsBands> expansion;
};

std::vector<Case> Cases() {
    std::vector<Case> cases(3);
    cases[0] = {"lows and low mids swung", {}, {0.8, 0.6, 0.2, 0.1}};
    cases[1] = {"high mids and highs swung", {}, {0.1, 0.3, 0.8, 0.7}};
    cases[2] = {"every band, unevenly", {}, {0.5, 0.9, 0.4, 0.6}};
    cases[1].style.seed = 11, cases[1].style.bpm = 128, cases[1].style.brightness = 0.9,
    cases[1].style.width = 0.8;
    cases[2].style.seed = 23, cases[2].style.bpm = 96, cases[2].style.brightness = 0.3,
    cases[2].style.drums = 1.4;
    return cases;
}

std::vector<float> PeakAt(std::vector<float> frames, double peakDb) {
    float peak = 0;
    for (float v : frames) peak = std::max(peak, std::fabs(v));
    // A peak of 0.5 brought to -3 dB (0.708) needs a gain of 1.416. The lower bound of 1e-9 avoids
    // a division by zero for silence.
    const auto gain = static_cast<float>(std::pow(10.0, peakDb / 20) / std::max(peak, 1e-9f));
    for (float& v : frames) v *= gain;
    return frames;
}

// The worst band's distance from the reference's spread left after the preview, as a share of the gap the
// mix had (0: matched; over 0 either way), bands that end within 1 dB of the reference left out.
double WorstSpreadKept(const BandDynamics& reference, const BandDynamics& before, const BandDynamics& after) {
    double worst = 0;
    for (int b = 0; b < kDynamicsBands; ++b) {
        // Positive when the mix swings more than the reference. With spreads of 6 dB in the
        // reference, 10 in the mix and 7.5 after the preview, the gap is 4, 1.5 is left and the
        // share is 0.375; overshooting to 4.5 gives the same.
        const double gap = before.Spread(b) - reference.Spread(b);
        const double left = std::fabs(after.Spread(b) - reference.Spread(b));
        // Bands the mix did not widen by more than 1 dB are left out too, which keeps a tiny or
        // negative gap out of the division.
        if (left <= 1 || gap <= 1) continue;
        worst = std::max(worst, left / gap);
    }
    return worst;
}

bool MatchingReport(TempFolder& folder) {
    std::printf("  %-26s %-28s %-28s %9s %9s %9s\n", "case", "spread dB (ref/mix/on/off)", "", "LRA moved",
                "limit on", "limit off");
    bool ok = true;
    for (const Case& c : Cases()) {
        // A mastered reference near full scale, a mix with its peaks at -3 dBFS: the preview has to raise
        // the mix, and the wider the mix the more the limiter has to take.
        const std::vector<float> reference = PeakAt(testing::MusicTrack(c.style, kTrackSeconds), -0.5);
        const std::vector<float> mix = PeakAt(Expanded(reference, c.expansion), -3);
        const Preview on = Render(folder, mix, reference, true);
        // Overwrites the files of the render before it, whose frames were already read into
        // memory.
        const Preview off = Render(folder, mix, reference, false);
        if (!on.ok || !off.ok) return false;
        const BandDynamics ref = DynamicsOf(reference), before = DynamicsOf(mix),
                           after = DynamicsOf(on.frames), plain = DynamicsOf(off.frames);
        std::string spreads;
        for (int b = 0; b < kDynamicsBands; ++b) {
            char cell[64];
            // Four spreads per band, in the order reference, mix, preview with dynamics, preview
            // without.
            std::snprintf(cell, sizeof cell, "%s%.1f/%.1f/%.1f/%.1f", b ? "  " : "", ref.Spread(b),
                          before.Spread(b), after.Spread(b), plain.Spread(b));
            spreads += cell;
        }
        const double lraRef = LoudnessOf(reference).range, lraMix = LoudnessOf(mix).range,
                     lraOn = LoudnessOf(on.frames).range;
        // The share of the loudness range gap closed: reference 6 LU, mix 10 and preview 7 give 3
        // / 4 = 0.75, and more than 1 means it went past the reference. Where mix and reference
        // differ by 0.1 LU or less there is no gap to divide by, and it counts as closed.
        const double lraMoved = std::fabs(lraMix - lraRef) > 0.1 ? (lraMix - lraOn) / (lraMix - lraRef) : 1;
        std::printf("  %-26s %s\n", c.name, spreads.c_str());
        std::printf(
            "  %-26s worst band (more than 1 dB off) %.0f %% of its gap off; LRA %.1f -> %.1f LU (reference "
            "%.1f): %.0f "
            "%% of "
            "the gap closed\n",
            "", 100 * WorstSpreadKept(ref, before, after), lraMix, lraOn, lraRef, 100 * lraMoved);
        // The saving is relative to the render without dynamics: 3 dB against 4 dB prints 25 %
        // less. It is set to 0 when the limiter had nothing to do there, to avoid dividing by
        // zero.
        std::printf(
            "  %-26s limiter %.2f dB with dynamics, %.2f dB without (%.0f %% less); loudness miss %+.2f / "
            "%+.2f "
            "LU\n",
            "", on.reductionDb, off.reductionDb,
            off.reductionDb > 0 ? 100 * (1 - on.reductionDb / off.reductionDb) : 0.0, on.loudnessMiss,
            off.loudnessMiss);
    }
    return ok;
}

// Mix and reference one file: the advice compresses nothing, the preview equals the input.
bool TransparencyReport(TempFolder& folder) {
    std::vector<float> music = testing::MusicTrack({}, kTrackSeconds);
    for (float& v : music) v *= 0.5f;  // under the ceiling: the limiter stays idle
    const DynamicsAdvice advice = AdviseDynamics(DynamicsOf(music), DynamicsOf(music));
    // A ratio of 1 means no compression, so the printed value stays at 1.00 unless some band was
    // advised a higher one.
    double largestRatio = 1;
    for (const BandAdvice& band : advice) largestRatio = std::max(largestRatio, band.settings.ratio);
    const Preview same = Render(folder, music, music, true);
    if (!same.ok) return false;
    const testing::ThirdOctaves a = testing::MeasureThirdOctaves(music),
                                b = testing::MeasureThirdOctaves(same.frames);
    double worstBand = 0;
    for (size_t k = 0; k < a.mid.size(); ++k)
        worstBand = std::max({worstBand, std::fabs(a.mid[k] - b.mid[k]), std::fabs(a.side[k] - b.side[k])});
    std::printf(
        "  mix = reference: largest ratio %.2f:1; preview against input: largest 1/3-octave difference %.3f "
        "dB, "
        "loudness %+.3f LU\n",
        largestRatio, worstBand, LoudnessOf(same.frames).integrated - LoudnessOf(music).integrated);

    // The split alone: the four bands summed against the input delayed.
    BandSplitter split(2, kRate, kDynamicsCrossoversHz);
    std::array<std::vector<float>, kDynamicsBands> bands;
    const std::int64_t block = split.BlockFrames();
    std::vector<float> in(static_cast<size_t>(2 * block)), delayed;
    double error = 0, signal = 0;
    const auto count = static_cast<std::int64_t>(music.size() / 2);
    std::vector<float> sum;
    // Whole blocks only; a shorter rest at the end of the track is left out of the comparison.
    for (std::int64_t start = 0; start + block <= count; start += block) {
        std::copy(music.begin() + 2 * start, music.begin() + 2 * (start + block), in.begin());
        split.Process(in.data(), bands);
        for (size_t i = 0; i < in.size(); ++i) {
            // An index into the interleaved samples, hence twice the latency in frames. What comes
            // out before the first input sample has passed the delay maps to a negative index and
            // is skipped.
            const std::int64_t source = start * 2 + static_cast<std::int64_t>(i) - 2 * split.Latency();
            if (source < 0) continue;
            const double x = music[static_cast<size_t>(source)];
            const double y = static_cast<double>(bands[0][i]) + bands[1][i] + bands[2][i] + bands[3][i];
            error += (y - x) * (y - x), signal += x * x;
        }
    }
    // Error energy over signal energy: a quotient of 1e-12 prints -120 dB. The added 1e-30 turns a
    // perfect match into -300 dB instead of minus infinity.
    std::printf("  the split with idle compressors: the bands summed differ from the input by %.1f dB\n",
                10 * std::log10(error / signal + 1e-30));
    return true;
}

}  // namespace

bool DynamicsReport() {
    TempFolder folder;
    std::printf(
        "\nDynamics benchmark: generated music (%g s), each band expanded by a known factor around its "
        "mean,\n"
        "  the original as reference; the preview with the advised band compressors (on) and without (off),\n"
        "  both with the Match EQ, the gain loop to the reference's loudness and the limiter at -1 dBTP\n",
        kTrackSeconds);
    // A failed render in the first report ends the benchmark; the second one is then not run.
    return MatchingReport(folder) && TransparencyReport(folder);
}

}  // namespace vorn::bench
