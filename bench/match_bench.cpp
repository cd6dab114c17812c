/*
 * Measures how closely rendered previews approach their references in tone, loudness and true
 * peak, using generated music. The tracks are made once and shared by the smoothing and gate sweep
 * and by the tone loop report. Both send their cases through one function that writes the mix,
 * renders it, reads the result back and measures it. The two file names in the shared temp folder
 * are reused for each case, so cases have to run one after another. A failed case ends its report
 * early and turns the overall result false.
 */
#include "match_bench.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/tonal_profile_meter.h"
#include "audio/audio_decoder.h"
#include "bench_audio.h"
#include "eq/match_eq.h"
#include "render/audio_file_writer.h"
#include "render/mix_render.h"
#include "support/audio_maker.h"
#include "support/music_maker.h"
#include "support/temp_folder.h"

namespace vorn::bench {
namespace {

using vorn::testing::ReadFloats;
using vorn::testing::TempFolder;

constexpr int kRate = kBenchRate;
constexpr double kTrackSeconds = 20;

// Check `ok` before using the figures: a case that stops early returns the defaults, whose zero
// distances would read as a perfect match.
struct Outcome {
    double mid = 0, side = 0;              // distance after, dB
    double midBefore = 0, sideBefore = 0;  // distance of the mix
    // Signed, output minus target, so a positive value is too loud; 99 marks a render with no
    // output loudness or no target.
    double loudnessMiss = 0;               // LU
    double truePeak = -100;                // dBTP
    double reductionDb = 0;
    int limiterPasses = 0, mixPasses = 0, corrections = 0;
    bool ok = false;
};

// The preview of `mix` matched to `reference`, as the program renders it, measured against `reference`;
// with `toneLoop` the Match EQ is corrected after the limiter as `vorn render` does, else it stays the
// open loop's.
Outcome Match(TempFolder& folder, const std::vector<float>& mix, const std::vector<float>& reference,
              const MatchEqSettings& settings, double gateDb, bool toneLoop = false) {
    Outcome o;
    const TonalProfile mixProfile = ProfileOf(mix, gateDb);
    const MatchEq eq = ComputeMatchEq(mixProfile, ProfileOf(reference, gateDb), settings);
    const std::string in = folder.File("mix.wav"), out = folder.File("out.wav");
    // An empty EQ counts as a failed case, just as an unwritable mix does; callers see only `ok`
    // as false.
    if (eq.Empty() || !WriteFloatWav(in, mix)) return o;
    RenderJob job = MatchedRenderJob(eq, in, out, IntegratedLoudnessOf(reference));
    ToneLoopSettings loopSettings;
    loopSettings.smoothingOctaves = settings.smoothingOctaves;
    // The loop is a local of the whole function, not of the branch below, so it is still alive
    // while RenderMix runs the job it was added to.
    ToneLoop loop(eq, loopSettings);
    if (toneLoop) AddToneLoop(job, loop);
    const RenderResult result = RenderMix(job);
    if (!result.ok) return o;
    const std::vector<float> preview = ReadFloats(out);
    // One meter measures reference, mix and preview, so the distances before and after can be
    // divided by each other.
    const testing::ThirdOctaves target = testing::MeasureThirdOctaves(reference);
    const testing::ThirdOctaves before = testing::MeasureThirdOctaves(mix);
    const testing::ThirdOctaves after = testing::MeasureThirdOctaves(preview);
    o.mid = testing::ToneDistance(after.mid, target.mid);
    o.side = testing::ToneDistance(after.side, target.side);
    o.midBefore = testing::ToneDistance(before.mid, target.mid);
    o.sideBefore = testing::ToneDistance(before.side, target.side);
    o.loudnessMiss = result.outputLoudness && job.targetLufs ? *result.outputLoudness - *job.targetLufs : 99;
    o.truePeak = result.outputTruePeak.value_or(-100);
    o.reductionDb = result.largestReductionDb;
    o.limiterPasses = result.writePasses;
    o.mixPasses = result.mixPasses;
    o.corrections = result.toneCorrections;
    o.ok = true;
    return o;
}

// Index 0 keeps the defaults of TrackStyle. The order matters: the pair loops pick by index
// parity, the known EQs use track 0 and ProfileSeconds uses style 1.
std::vector<testing::TrackStyle> Styles() {
    std::vector<testing::TrackStyle> styles(4);
    styles[1].seed = 11, styles[1].bpm = 128, styles[1].rootMidi = 40, styles[1].brightness = 0.9,
    styles[1].width = 0.8;
    styles[2].seed = 23, styles[2].bpm = 96, styles[2].rootMidi = 43, styles[2].brightness = 0.15,
    styles[2].width = 0.2, styles[2].hats = 0.3, styles[2].drums = 1.4;
    styles[3].seed = 37, styles[3].bpm = 140, styles[3].rootMidi = 38, styles[3].brightness = 0.6,
    styles[3].width = 0.5, styles[3].drums = 0.6, styles[3].hats = 1.6;
    return styles;
}

// One row of the sweep: the worst known-EQ recovery, the worst share kept, the median share of the
// different-track pairs, and the loudness figures.
bool SweepRow(TempFolder& folder, const std::vector<std::vector<float>>& tracks, double octaves,
              double gateDb, bool detail) {
    MatchEqSettings settings;
    settings.smoothingOctaves = octaves;
    double worst = 0, worstShare = 0, worstLoudness = 0, worstPeak = -100;
    for (const testing::KnownEq& known : testing::WorseningEqs()) {
        // The mix is track 0 made worse and the reference is track 0 itself, so a perfect recovery
        // would leave a distance of 0.
        const Outcome o = Match(folder, testing::ApplyKnownEq(tracks[0], known), tracks[0], settings, gateDb);
        if (!o.ok) return false;
        worst = std::max({worst, o.mid, o.side});
        // The share is taken only where the EQ moved the tone by more than 0.5 dB. With 0.1 dB
        // before and 0.05 dB after, it would report 50 % kept for a negligible miss; `worst` above
        // still counts such cases.
        if (o.midBefore > 0.5) worstShare = std::max(worstShare, o.mid / o.midBefore);
        if (o.sideBefore > 0.5) worstShare = std::max(worstShare, o.side / o.sideBefore);
        // Cases limited harder than kDefaultMaxLimitingDb are left out of the loudness figure, but
        // their true peak still counts.
        if (o.reductionDb <= kDefaultMaxLimitingDb)
            worstLoudness = std::max(worstLoudness, std::fabs(o.loudnessMiss));
        worstPeak = std::max(worstPeak, o.truePeak);
        if (detail)
            std::printf("    %-26s Mid %.2f -> %.3f dB, Side %.2f -> %.3f dB, loudness %+.2f LU, %.2f dBTP\n",
                        known.name, o.midBefore, o.mid, o.sideBefore, o.side, o.loudnessMiss, o.truePeak);
    }
    std::vector<double> shares;
    for (size_t a = 0; a < tracks.size(); ++a)
        for (size_t b = 0; b < tracks.size(); ++b) {
            // Keeps ordered pairs with an odd index sum: with four tracks that is 8 of the 12,
            // such as 0 -> 1, 1 -> 0 and 0 -> 3, which saves a third of the renders.
            if (a == b || (a + b) % 2 == 0) continue;
            const Outcome o = Match(folder, tracks[a], tracks[b], settings, gateDb);
            if (!o.ok) return false;
            // Mid and Side are summed before dividing, so the larger one weighs more: 3 + 1 dB
            // before and 0.4 + 0.2 dB after give 0.15.
            shares.push_back((o.mid + o.side) / (o.midBefore + o.sideBefore));
            worstPeak = std::max(worstPeak, o.truePeak);
            if (o.reductionDb <= kDefaultMaxLimitingDb)
                worstLoudness = std::max(worstLoudness, std::fabs(o.loudnessMiss));
            if (detail)
                std::printf(
                    "    tracks %zu -> %zu                Mid %.2f -> %.2f dB, Side %.2f -> %.2f dB, "
                    "loudness %+.2f LU\n",
                    a, b, o.midBefore, o.mid, o.sideBefore, o.side, o.loudnessMiss);
        }
    // The median and the maximum below are read by position, so the shares must be sorted and
    // there must be at least one. Eight pairs give index 4, the fifth smallest.
    std::sort(shares.begin(), shares.end());
    std::printf("  1/%-4.0f %5.0f dB %10.3f %9.0f %% %9.0f %% %9.0f %% %9.2f %9.2f\n", 1 / octaves, gateDb,
                worst, 100 * worstShare, 100 * shares[shares.size() / 2], 100 * shares.back(), worstLoudness,
                worstPeak);
    return true;
}

// The tone loop against references peaking at 0 dBFS (so that the -1 dBTP ceiling forces the limiter to
// work): the known EQs and the different pairs, with the open-loop Match EQ and with the loop.
bool ToneLoopReport(TempFolder& folder, const std::vector<std::vector<float>>& tracks) {
    std::printf("  the tone loop, references peaking at 0 dBFS (open loop -> closed loop):\n");
    MatchEqSettings settings;
    const std::vector<float> original = testing::Peaking(tracks[0]);
    // Index 0 is the open loop, index 1 the closed loop.
    double worst[2] = {0, 0};
    for (const testing::KnownEq& known : testing::WorseningEqs()) {
        const std::vector<float> worse = testing::ApplyKnownEq(original, known);
        // Both renders get the same mix, reference and settings, so the difference between them
        // comes from the loop alone. The limiter, loudness and pass figures printed are those of
        // the closed loop.
        const Outcome open = Match(folder, worse, original, settings, kProfileGateDb, false);
        const Outcome closed = Match(folder, worse, original, settings, kProfileGateDb, true);
        if (!open.ok || !closed.ok) return false;
        worst[0] = std::max({worst[0], open.mid, open.side});
        worst[1] = std::max({worst[1], closed.mid, closed.side});
        std::printf(
            "    %-26s Mid %.3f -> %.3f, Side %.3f -> %.3f dB; limiter %.2f dB; loudness %+.2f LU, %.2f "
            "dBTP; "
            "%d limiter / %d mix passes, %d corrections\n",
            known.name, open.mid, closed.mid, open.side, closed.side, closed.reductionDb, closed.loudnessMiss,
            closed.truePeak, closed.limiterPasses, closed.mixPasses, closed.corrections);
    }
    std::vector<double> openShares, closedShares;
    for (size_t a = 0; a < tracks.size(); ++a)
        for (size_t b = 0; b < tracks.size(); ++b) {
            if (a == b || (a + b) % 2 == 0) continue;
            // Only the reference is brought to full scale; the mix stays as generated and is
            // raised by the render's loudness target.
            const std::vector<float> reference = testing::Peaking(tracks[b]);
            const Outcome open = Match(folder, tracks[a], reference, settings, kProfileGateDb, false);
            const Outcome closed = Match(folder, tracks[a], reference, settings, kProfileGateDb, true);
            if (!open.ok || !closed.ok) return false;
            openShares.push_back((open.mid + open.side) / (open.midBefore + open.sideBefore));
            closedShares.push_back((closed.mid + closed.side) / (closed.midBefore + closed.sideBefore));
            std::printf(
                "    tracks %zu -> %zu                kept %.1f %% -> %.1f %%; limiter %.2f dB; loudness "
                "%+.2f LU, "
                "%.2f dBTP; %d limiter / %d mix passes, %d corrections\n",
                a, b, 100 * openShares.back(), 100 * closedShares.back(), closed.reductionDb,
                closed.loudnessMiss, closed.truePeak, closed.limiterPasses, closed.mixPasses,
                closed.corrections);
        }
    std::sort(openShares.begin(), openShares.end());
    std::sort(closedShares.begin(), closedShares.end());
    // The median as the sweep above takes it: the upper middle share.
    const auto median = [](const std::vector<double>& v) { return v[v.size() / 2]; };
    std::printf(
        "    worst known-EQ distance %.3f -> %.3f dB; different pairs' median share kept %.1f %% -> %.1f "
        "%%\n",
        worst[0], worst[1], 100 * median(openShares), 100 * median(closedShares));
    return true;
}

// Times the meter on one minute of music fed repeatedly, so memory stays at one minute however
// long the test is. Returns -1 when the profile holds no measurement.
double ProfileSeconds(double minutes) {
    const std::vector<float> track = testing::MusicTrack(Styles()[1], 60);
    const auto start = std::chrono::steady_clock::now();
    TonalProfileMeter meter(2, kRate);
    // Each pass adds a whole minute, so a fraction is rounded up: 2.5 makes three passes.
    for (double done = 0; done < minutes; done += 1)
        meter.AddFrames(track.data(), static_cast<std::int64_t>(track.size() / 2));
    // Result() is inside the timed span, so its work counts towards the figure.
    const TonalProfile profile = meter.Result();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return profile.Measured() ? seconds : -1;
}

}  // namespace

bool MatchReport(double minutes) {
    TempFolder folder;
    std::vector<std::vector<float>> tracks;
    for (const testing::TrackStyle& style : Styles())
        tracks.push_back(testing::MusicTrack(style, kTrackSeconds));
    std::printf(
        "\nMatch EQ benchmark: generated music (%g s tracks), five known EQs undone and different tracks\n"
        "  matched; distances are mean absolute 1/3-octave differences 31.5 Hz .. 16 kHz, mean removed\n",
        kTrackSeconds);
    std::printf("  %-6s %8s %10s %11s %11s %11s %9s %9s\n", "smooth", "gate", "worst dB", "worst kept",
                "pairs med", "pairs max", "LU miss", "dBTP");
    bool ok = true;
    // SweepRow stands before `&& ok` so that it still runs after an earlier row has failed; the
    // other way round, the remaining rows would be skipped.
    for (double octaves : {1.0 / 3, 1.0 / 6, 1.0 / 12})
        for (double gate : {10.0, 20.0, 30.0}) ok = SweepRow(folder, tracks, octaves, gate, false) && ok;
    // The 1/6 in this text is typed in, while the row takes kDefaultMatchSmoothing; change them
    // together.
    std::printf("  the defaults (1/6 octave, %g dB gate), case by case:\n", kProfileGateDb);
    ok = SweepRow(folder, tracks, kDefaultMatchSmoothing, kProfileGateDb, true) && ok;
    ok = ToneLoopReport(folder, tracks) && ok;
    const double profile = ProfileSeconds(minutes);
    std::printf("  tonal profile of %g min of stereo 44.1 kHz: %.2f s on one core\n", minutes, profile);
    // A negative time is the failure mark of ProfileSeconds.
    return ok && profile >= 0;
}

}  // namespace vorn::bench
