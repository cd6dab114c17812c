#include "render/render_preview.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

#include "analysis/import_texts.h"
#include "analysis/load_wav_file.h"
#include "core/command_map.h"
#include "core/host.h"
#include "core/number_text.h"
#include "core/program_folders.h"
#include "core/program_log.h"
#include "core/workspace.h"
#include "dynamics/dynamics_calibration.h"
#include "dynamics/dynamics_choice.h"
#include "dynamics/dynamics_texts.h"
#include "eq/eq_amount.h"
#include "eq/eq_final_curve.h"
#include "eq/fir_design.h"
#include "eq/match_eq_choice.h"
#include "render/compressed_profile.h"
#include "render/eq_loudness_change.h"
#include "render/loaded_dynamics_calibration.h"
#include "render/tone_loop.h"

namespace vorn {
namespace {

constexpr int kTapsAt44k = 16384;
constexpr double kMismatchLu = 1.0;  // a mix measuring further from its analyzer file is another mix

// Point decimals whatever the user's locale; `sign` writes "+" before values that are not negative.
std::string Fixed(double value, int decimals, bool sign = false) {
    const std::string text = FixedText(value, decimals);
    return sign && text[0] != '-' ? "+" + text : text;
}

std::string Lufs(const std::optional<double>& value) {
    return value ? Fixed(*value, 2) + " LUFS" : std::string("not measurable");
}

// Flat means exactly 0 in each band, so a gain of 0.001 dB still gets a filter. An empty curve
// counts as flat too, since all_of is true for an empty range.
bool IsFlat(const std::vector<double>& gains) {
    return std::all_of(gains.begin(), gains.end(), [](double g) { return g == 0; });
}

// The FIR of each channel of the mix from the curve at the amount; none when the curve is flat.
RenderFilters DesignFilters(const EqCurve& curve, int rate, int channels, int& taps) {
    RenderFilters filters;
    std::vector<std::vector<double>> gains;
    if (channels == 1) {
        gains.push_back(curve.Mono());
    } else {
        gains = {curve.left, curve.right};
    }
    // Set before the early return, so that a flat curve reports 0 taps; RenderReportLines takes 0
    // to mean that no EQ ran.
    taps = 0;
    // One flat channel is not enough to skip the EQ: with only Left flat, both channels still get
    // a FIR of the same length, which keeps them aligned in time.
    if (std::all_of(gains.begin(), gains.end(), IsFlat)) return filters;
    taps = FirTapsForRate(rate);
    for (const std::vector<double>& g : gains)
        filters.taps.push_back(DesignLinearPhaseFir(curve.freqHz, g, rate, taps));
    // A linear-phase FIR delays the signal by half its length: 16384 taps give a latency of 8192
    // samples.
    filters.latency = taps / 2;
    return filters;
}

// The Mid/Side FIR pair of the Match EQ (its Mid alone for a mono mix); none when it is flat.
RenderFilters DesignMatchFilters(const MatchEq& eq, int rate, int channels, int& taps) {
    RenderFilters filters;
    taps = 0;
    const bool stereo = channels == 2;
    // A mono mix has no Side to filter, so its Side curve has no say here.
    if (IsFlat(eq.midDb) && (!stereo || IsFlat(eq.sideDb))) return filters;
    taps = FirTapsForRate(rate);
    // Mid goes in before Side: the two are told apart by their place in the list, and midSide
    // marks the pair as Mid/Side instead of Left/Right.
    filters.taps.push_back(DesignLinearPhaseFir(eq.freqHz, eq.midDb, rate, taps));
    if (stereo) filters.taps.push_back(DesignLinearPhaseFir(eq.freqHz, eq.sideDb, rate, taps));
    filters.latency = taps / 2;
    filters.midSide = stereo;
    return filters;
}

void Warn(Workspace& ws, PreviewOutcome& outcome, const std::string& warning) {
    outcome.warnings.push_back(warning);
    ws.run.warningsRaised.push_back(warning);
}

// The loaded source should be the analysis of this mix.
void CheckSource(Workspace& ws, PreviewOutcome& outcome, const std::string& mixPath) {
    // mixLoudness must be filled in by now, either by the render or from the compression pass,
    // whose value RenderPreview copies over first. Without a value only the file names are
    // compared.
    for (const std::string& warning : SourceMismatches(ws, mixPath, outcome.render.mixLoudness))
        Warn(ws, outcome, warning);
}

}  // namespace

std::vector<std::string> SourceMismatches(const Workspace& ws, const std::string& mixPath,
                                          const std::optional<double>& measured) {
    std::vector<std::string> mismatches;
    const std::string name = ws.bufferInfo.At(kSource, kInfoFileName);
    const std::string file = FileNamePart(mixPath);
    // Either form of the mix's name is accepted. An empty recorded name proves nothing and is
    // passed over.
    if (!name.empty() && name != file && name != BaseName(mixPath))
        mismatches.push_back(file + ": the source's analyzer file is of \"" + name + "\", not of this mix");
    const std::optional<double> analysed = ws.loudness.source.integrated;
    // Both figures are needed, and the limit itself still passes: -14 against -15 LUFS is
    // accepted, -14 against -15.5 is not. This test does not depend on the name test, so both
    // notes can come back together.
    if (analysed && measured && std::abs(*analysed - *measured) > kMismatchLu)
        mismatches.push_back(file + ": measures " + Lufs(measured) + ", its analyzer file says " +
                             Lufs(analysed) +
                             ": the analyzer file may be of another mix or another version of it");
    return mismatches;
}

// Doubles or halves the 44.1 kHz length until the ratio that is left lies between 0.75 and 1.5. At
// 96000 Hz the ratio is 2.18, so one doubling gives 32768 taps and leaves 1.09; at 22050 Hz one
// halving gives 8192. The length stays a power of two from 1024 to 131072, and at those bounds the
// loops stop whatever ratio is left.
int FirTapsForRate(int rate) {
    int taps = kTapsAt44k;
    double ratio = rate / 44100.0;
    while (ratio >= 1.5 && taps < 8 * kTapsAt44k) taps *= 2, ratio /= 2;
    while (ratio < 0.75 && taps > 1024) taps /= 2, ratio *= 2;
    return taps;
}

namespace {

// The progress bar's share of the passes that measure the mix through the band compressors, and the
// correction pass's share of those.
constexpr double kMeasuringShare = 0.45;
constexpr double kCorrectionShare = 0.35;

// Gives the tone loop the same smoothing and limit that the workspace holds for the Match EQ.
ToneLoopSettings ToneSettings(const Workspace& ws) {
    ToneLoopSettings settings;
    settings.smoothingOctaves = ws.eq.match.smoothingOctaves;
    settings.limitDb = ws.eq.match.limitDb;
    return settings;
}

// The band compressors of the advice, when the toggle asks for them and both files carry band dynamics
// (a warning when they do not and the user chose the compressors). The advice is corrected on this mix
// first, unless that was done already, and the window's grid shows it from now on.
void TakeDynamicsAdvice(Workspace& ws, Host& host, PreviewOutcome& outcome, RenderJob& job,
                        const std::string& mixPath) {
    if (!ws.ui.Checked(kDynamicsToggle)) return;
    // The mix is handed over only while chosenKept is not set; otherwise the earlier choice
    // stands.
    if (!ws.dynamics.calibration.chosenKept) ChooseMixAudio(ws, mixPath, false);
    CalibrateLoadedDynamics(ws, host, [&](double part) {
        ws.run.progress = part * kCorrectionShare * 99.9;
        host.Yield();
        return !ws.run.cancelRequested;
    });
    // The grid and the advice are read after the calibration, because both are to show the
    // corrected ratios.
    FillDynamicsGrid(ws);
    outcome.dynamics = LoadedDynamicsAdvice(ws);
    outcome.dynamicsAmount = ReadDynamicsAmount(ws);
    if (!outcome.dynamics) {
        // On by default, the compressors are left out of files without band dynamics without a word.
        if (ws.ui.Checked(kDynamicsChosen)) Warn(ws, outcome, DynamicsFallbackNote(ws));
        return;
    }
    // A filled job.dynamics is what makes RenderPreview start the compression pass; the returns
    // above leave it empty.
    job.dynamics = SettingsOf(*outcome.dynamics);
}

// The mix through the compressors of the advice, written to `compressedPath` for the render's passes,
// and measured: the profile the Match EQ follows.
std::optional<CalibratedCompression> CompressMix(Workspace& ws, Host& host, const PreviewOutcome& outcome,
                                                 const std::string& mixPath,
                                                 const std::string& compressedPath) {
    SetStatus(ws, host, "Compressing " + FileNamePart(mixPath) + " with the band compressors");
    std::optional<CompressedMix> compressed =
        MeasureCompressedMix(mixPath, SettingsOf(*outcome.dynamics), compressedPath, [&](double part) {
            // At part = 1 this gives 0.45 * 99.9 = 44.96, the value at which the render's own
            // progress takes over.
            ws.run.progress = (kCorrectionShare + part * (1 - kCorrectionShare)) * kMeasuringShare * 99.9;
            host.Yield();
            return !ws.run.cancelRequested;
        });
    // An empty result can mean a cancel or a failure; RenderPreview tells them apart by looking at
    // cancelRequested.
    if (!compressed) return std::nullopt;
    return CalibratedCompression{*outcome.dynamics, std::move(*compressed)};
}

// Advice that compresses no band leaves the mix's tone as it is: the Match EQ then keeps to the profiles
// both files were measured with (so a mix equal to its reference comes back as it went in) instead of
// following the profile of the mix through the idle compressors, which another meter measured.
bool CompressesAnyBand(const CalibratedCompression& calibrated) {
    return std::any_of(calibrated.advice.begin(), calibrated.advice.end(),
                       [](const BandAdvice& band) { return band.compress; });
}

// The error_code overload reports a failure instead of throwing, so a file that is not there or
// cannot be deleted does not disturb the caller.
void RemoveQuietly(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// The render stopped at the user's request: nothing of it stays.
PreviewOutcome& Cancelled(Workspace& ws, Host& host, PreviewOutcome& outcome,
                          const std::string& compressedPath) {
    // The compressed mix may not exist at this point, for instance when no compressors ran; the
    // removal then does nothing.
    RemoveQuietly(compressedPath);
    ws.run.progress = 0;
    outcome.ok = false;
    outcome.cancelled = true;
    SetStatus(ws, host, kRenderCancelled);
    return outcome;
}

}  // namespace

PreviewOutcome RenderPreview(Workspace& ws, Host& host, const PreviewRequest& request) {
    const CancellableWork cancellable(ws.run);
    PreviewOutcome outcome;
    outcome.limiter = request.limiter;
    outcome.ceilingDbtp = ws.loudness.ceiling;
    outcome.amount = ReadAmountBox(ws);
    const std::optional<EqCurve> curve = EqFinalAtAmount(ws);
    if (!curve) {
        RaiseError(ws, "Render Preview needs a source and a reference loaded (EQ Final not Loaded).");
        return outcome;
    }
    std::optional<MatchEq> match = MatchEqAtAmount(ws);
    outcome.match = match.has_value();
    outcome.width = ReadWidthBox(ws);
    outcome.maxLimitingDb = ws.eq.match.maxLimitingDb;
    if (const std::string note = MatchFallbackNote(ws); !note.empty()) Warn(ws, outcome, note);
    outcome.targetLufs = ws.loudness.reference.integrated;
    if (!outcome.targetLufs)
        Warn(ws, outcome, "The reference carries no integrated loudness: the preview keeps the mix's level.");
    RenderJob job;
    job.mixPath = request.mixPath;
    job.outPath = request.outPath;
    job.format.depth = request.depth;
    if (!OutputFormatForPath(request.outPath, job.format)) {
        RaiseError(ws, request.outPath + "  The preview is written as .wav or .flac.");
        return outcome;
    }
    job.design = [&curve, &match, &outcome](int rate, int channels) {
        return match ? DesignMatchFilters(*match, rate, channels, outcome.taps)
                     : DesignFilters(*curve, rate, channels, outcome.taps);
    };
    if (match) job.maxLimitingDb = outcome.maxLimitingDb;
    TakeDynamicsAdvice(ws, host, outcome, job, request.mixPath);
    // The ratios are corrected by what the compressors do to this mix, the Match EQ follows them (it is
    // matched to the tone they leave), and the compressed mix is kept beside the preview for the render's
    // passes, so that it is compressed once.
    std::optional<CalibratedCompression> calibrated;
    const std::string compressedPath = request.outPath + ".compressed.wav";
    if (job.dynamics) {
        calibrated = CompressMix(ws, host, outcome, request.mixPath, compressedPath);
        if (ws.run.cancelRequested) return Cancelled(ws, host, outcome, compressedPath);
    }
    if (calibrated) {
        outcome.dynamics = calibrated->advice;
        job.dynamics.reset();
        job.mixPath = compressedPath;

        if (match && CompressesAnyBand(*calibrated) && calibrated->compressed.profile.Measured())
            if (std::optional<MatchEq> after =
                    MatchEqAtAmountFor(ws, CompressedProfileFrom(ws.profile.source, calibrated->compressed)))
                match = std::move(after);
    }
    // The first pass's guess of the loudness after the EQ: the compressed mix's own, moved by what the
    // Match EQ does to its profile.
    if (calibrated && calibrated->compressed.compressedLoudness)
        job.equalizedLoudnessGuess =
            *calibrated->compressed.compressedLoudness +
            (match ? EqLoudnessChangeDb(calibrated->compressed.profile, *match) : 0.0);
    // The Match EQ as it was matched (to the mix through the compressors when they run) is the open loop
    // that the tone loop corrects.
    std::optional<ToneLoop> tone;
    if (match) {
        outcome.monoReference = match->monoReference;
        if (match->monoReference && !match->Empty()) outcome.monoWidthDb = match->sideDb[0] - match->midDb[0];
        tone.emplace(*match, ToneSettings(ws));
        job.retune = [&tone](const TonalProfile& output, const TonalProfile& equalized, int rate,
                             int channels) -> std::optional<RenderFilters> {
            if (!tone->Correct(output, equalized)) return std::nullopt;
            int taps = 0;
            return DesignMatchFilters(tone->Eq(), rate, channels, taps);
        };
    }
    job.measureTone = ws.profile.reference.Measured();
    // The import reads from the data offset on (its bytes counted from where a plain 44-byte header
    // ends): the output's profile is framed alike.
    constexpr long long kPlainHeaderEnd = 45;
    job.toneOffsetBytes = std::max(0LL, DataOffsetBox(ws) - kPlainHeaderEnd);
    job.targetLufs = outcome.targetLufs;
    job.ceilingDbtp = outcome.ceilingDbtp;
    job.limiter = request.limiter;
    job.measureMix = request.checkSource && !calibrated;
    const std::string name = FileNamePart(request.mixPath);
    SetStatus(ws, host, "Rendering " + name);
    bool secondPass = false;
    job.progress = [&](double part) {
        if ((part >= 0.5 || (job.equalizedLoudnessGuess && job.maxLimitingDb)) && !secondPass &&
            job.targetLufs) {
            secondPass = true;
            SetStatus(ws, host, "Rendering " + name + ": writing " + FileNamePart(request.outPath));
        }
        const double from = calibrated ? kMeasuringShare : 0;
        ws.run.progress = (from + (1 - from) * part) * 99.9;
        host.Yield();
        return !ws.run.cancelRequested;
    };
    outcome.render = RenderMix(job);
    ws.run.progress = 0;
    if (!outcome.render.ok && ws.run.cancelRequested) {
        // A render written before the gain was corrected is already in place: it goes too.
        if (outcome.render.writePasses > 1) RemoveQuietly(request.outPath);
        return Cancelled(ws, host, outcome, compressedPath);
    }
    if (calibrated) {
        std::error_code ignored;
        std::filesystem::remove(compressedPath, ignored);
        outcome.render.dynamicsReductions = calibrated->compressed.reductions;
        outcome.render.mixLoudness = calibrated->compressed.mixLoudness;
    }
    if (!outcome.render.ok) {
        RaiseError(ws, request.mixPath + "  The preview could not be rendered: " + outcome.render.error);
        return outcome;
    }
    if (outcome.render.outputProfile)
        outcome.tone = MeasureToneDistance(*outcome.render.outputProfile, ws.profile.reference);
    if (tone) {
        outcome.toneCorrections = outcome.render.toneCorrections;
        outcome.toneChangeDb = tone->LargestChangeDb();
        outcome.toneResidualDb = tone->ResidualDb();
    }
    if (request.checkSource) CheckSource(ws, outcome, request.mixPath);
    if (outcome.render.clippedSamples > 0)
        Warn(ws, outcome,
             std::to_string(outcome.render.clippedSamples) +
                 " samples were beyond full scale and were clipped");
    outcome.ok = true;
    SetStatus(ws, host, RenderStatusText(outcome, request.outPath));
    return outcome;
}

namespace {

// The 1/3-octave band's usual name.
std::string BandName(double hz) {
    // Exact centres differ a little from the usual names: 1000 * 2^(1/3) = 1259.9 Hz is shown as
    // 1250. The tolerance of 1/12 octave is a quarter of a band, so two names cannot both fit.
    // Only 31.5 needs a decimal; a frequency near no name is printed rounded.
    static const double kNames[] = {31.5, 40,   50,   63,   80,   100,   125,   160,  200,  250,
                                    315,  400,  500,  630,  800,  1000,  1250,  1600, 2000, 2500,
                                    3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000};
    for (double name : kNames)
        if (std::abs(std::log2(name / hz)) < 1.0 / 12)
            return name < 100 ? Fixed(name, name < 40 ? 1 : 0) : Fixed(name, 0);
    return Fixed(hz, 0);
}

// How close the output came to the reference's tone and width, and what the tone loop did.
void AddToneLines(const PreviewOutcome& outcome, std::vector<std::string>& lines) {
    if (outcome.tone) {
        lines.push_back("Tone: within " + Fixed(outcome.tone->meanDb, 2) +
                        " dB of the reference (1/3 octave, mean), the largest difference " +
                        Fixed(outcome.tone->largestDb, 2, true) + " dB at " +
                        BandName(outcome.tone->largestHz) + " Hz");
        if (outcome.tone->widthDb)
            lines.push_back("Width: within " + Fixed(*outcome.tone->widthDb, 2) + " dB");
    }
    if (outcome.toneCorrections > 0)
        lines.push_back("Tone loop: the Match EQ was corrected after the limiter " +
                        std::to_string(outcome.toneCorrections) +
                        (outcome.toneCorrections == 1 ? " time" : " times") + ", by up to " +
                        Fixed(outcome.toneChangeDb, 2) + " dB from the open-loop curve");
    if (outcome.match && outcome.monoReference)
        lines.push_back(outcome.width == 100
                            ? std::string("The reference is (nearly) mono: the mix's width is kept")
                            : "The reference is (nearly) mono: Width " + Fixed(outcome.width, 0) +
                                  " % sets the mix's Side " + Fixed(outcome.monoWidthDb, 2, true) +
                                  " dB against its Mid");
}

}  // namespace

std::vector<std::string> RenderReportLines(const PreviewOutcome& outcome) {
    const RenderResult& r = outcome.render;
    std::vector<std::string> lines;
    if (outcome.match)
        lines.push_back(outcome.taps > 0
                            ? "EQ: the Match EQ at " + Fixed(outcome.amount, 0) + " %, width " +
                                  Fixed(outcome.width, 0) + " %, a Mid/Side linear-phase FIR of " +
                                  std::to_string(outcome.taps) + " taps"
                            : "EQ: none (the Match EQ at " + Fixed(outcome.amount, 0) + " % is flat)");
    else
        lines.push_back(outcome.taps > 0
                            ? "EQ: the EQ Final at " + Fixed(outcome.amount, 0) +
                                  " %, a linear-phase FIR of " + std::to_string(outcome.taps) + " taps"
                            : "EQ: none (the EQ Final at " + Fixed(outcome.amount, 0) + " % is flat)");
    // Both are needed: the advice alone does not show that compression took place, the measured
    // reductions do.
    if (outcome.dynamics && r.dynamicsReductions) {
        lines.push_back("Dynamics: the advised compression at " + Fixed(outcome.dynamicsAmount, 0) +
                        " %, before the EQ");
        for (const std::string& line : DynamicsReductionLines(*outcome.dynamics, *r.dynamicsReductions))
            lines.push_back(line);
    }
    if (outcome.targetLufs && r.equalizedLoudness)
        lines.push_back("Gain: " + Fixed(r.gainDb, 2, true) + " dB (the mix after the EQ " +
                        Lufs(r.equalizedLoudness) + ", the reference " + Lufs(outcome.targetLufs) + ")");
    else
        lines.push_back("Gain: " + Fixed(r.gainDb, 2, true) + " dB (no loudness to match)");
    if (outcome.limiter)
        lines.push_back("Limiter: ceiling " + Fixed(outcome.ceilingDbtp, 2) +
                        " dBTP, largest gain reduction " + Fixed(r.largestReductionDb, 2) + " dB, limiting " +
                        Fixed(100 * r.limitingShare, 1) + " % of the time");
    else
        lines.push_back("Limiter: off");
    lines.push_back(
        "Output: integrated " + Lufs(r.outputLoudness) + ", true peak " +
        (r.outputTruePeak ? Fixed(*r.outputTruePeak, 2) + " dBTP" : std::string("not measurable")));
    AddToneLines(outcome, lines);
    if (outcome.match && outcome.targetLufs && r.outputLoudness) {
        // Positive when the output is too quiet: a target of -14 LUFS and an output of -14.5 give
        // 0.5 LU below.
        const double shortfall = *outcome.targetLufs - *r.outputLoudness;
        if (r.writePasses > 1)
            lines.push_back("Loudness: the gain was corrected after the limiter in " +
                            std::to_string(r.writePasses) + " renders (" + std::to_string(r.mixPasses) +
                            " passes through the mix and its EQ)");
        // Reaching the limiting bound is reported first and explains the shortfall; otherwise a
        // difference of up to 0.2 LU goes without a remark.
        if (r.stoppedAtMaxLimiting)
            lines.push_back("The output is " + Fixed(shortfall, 2) +
                            " LU below the reference's loudness: reaching it would take more limiting than "
                            "Max Limiting allows (" +
                            Fixed(outcome.maxLimitingDb, 2) + " dB; the limiter took " +
                            Fixed(r.largestReductionDb, 2) + " dB).");
        else if (std::abs(shortfall) > 0.2)
            lines.push_back("The output is " + Fixed(std::abs(shortfall), 2) + " LU " +
                            (shortfall > 0 ? "below" : "above") + " the reference's loudness.");
        // The note below is for renders without this gain correction, so the Match EQ report ends
        // here.
        return lines;
    }
    if (outcome.targetLufs && r.outputLoudness && r.largestReductionDb > 3) {
        const double shortfall = *outcome.targetLufs - *r.outputLoudness;
        // 0.005 is where two decimals begin to show 0.01; below that the text would read "0.00 LU
        // below". An output louder than the reference also takes the second wording.
        lines.push_back(shortfall >= 0.005
                            ? "The limiter took more than 3 dB: the output is " + Fixed(shortfall, 2) +
                                  " LU below the reference's loudness."
                            : "The limiter took more than 3 dB at its deepest; the output still "
                              "reaches the reference's loudness.");
    }
    return lines;
}

// Unmeasured figures are replaced by words, so the line can be built even when the output has no
// loudness or peak value.
std::string RenderStatusText(const PreviewOutcome& outcome, const std::string& outPath) {
    const RenderResult& r = outcome.render;
    return "Preview " + FileNamePart(outPath) + ": " + Lufs(r.outputLoudness) + ", true peak " +
           (r.outputTruePeak ? Fixed(*r.outputTruePeak, 2) + " dBTP" : std::string("n/a")) + ", gain " +
           Fixed(r.gainDb, 2, true) + " dB, limiter up to " + Fixed(r.largestReductionDb, 2) + " dB";
}

void RegisterRenderCommands(CommandMap& map) {
    // Both command names lead to the same handler, so the two ways of starting a preview cannot
    // drift apart.
    map.Add("RenderPreview_Click", RenderPreviewFromDialogs);
    map.Add("File|Render Preview", RenderPreviewFromDialogs);
}

}  // namespace vorn
