/*
 * Turns the state of a workspace into a few sentences of advice and puts them, one per line, into
 * a label. Nothing is built until three labels show that the source, the reference and the EQ
 * Final are there. One EQ curve is then picked and handed to both the EQ and the Width line, so
 * the two speak of the same correction; LargestEqMoves finds the moves for both. The loudness and
 * limiting lines rest on the same loudness calculation, while the stereo balance and the loudness
 * fallback read cells of one grid, MSFlexGrid9.
 */
#include "exports/advice_summary.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "charts/chart_names.h"
#include "core/number_text.h"
#include "core/workspace.h"
#include "dynamics/dynamics_choice.h"
#include "dynamics/loudness_advice.h"
#include "eq/eq_amount.h"
#include "eq/match_eq_choice.h"

namespace vorn {
namespace {

// Both limits are inclusive: a point at exactly 20 Hz or 20000 Hz still takes part.
constexpr double kLowestHz = 20;
constexpr double kHighestHz = 20000;
// A move of exactly 0.5 dB counts, since only smaller ones are skipped.
constexpr double kSmallestMove = 0.5;  // dB
constexpr size_t kMostMoves = 3;
constexpr double kBalanceHeard = 0.1;  // dB of difference between the channels' gains worth a word
constexpr double kWidthHeard = 1.0;    // dB of the Side's correction beyond the Mid's worth a word

// A label that does not exist counts as not loaded, just like one that still holds its "not
// loaded" text. Any other text, even an empty one, counts as loaded.
bool Shows(const Workspace& ws, const std::string& label, const char* notLoaded) {
    const auto found = ws.ui.Texts().find(label);
    return found != ws.ui.Texts().end() && found->second != notLoaded;
}

// Null when there is no grid of that name, so callers test the pointer before they read a cell.
const Grid* GridNamed(const Workspace& ws, const std::string& name) {
    const auto found = ws.ui.Grids().find(name);
    return found == ws.ui.Grids().end() ? nullptr : &found->second;
}

// "+3.2 dB", "-0.4 dB": one decimal with its sign.
std::string SignedDb(double value) {
    // The sign is chosen after rounding, so -0.04 becomes "+0.0 dB" and never "-0.0 dB".
    const double rounded = RoundToDecimals(value, 1);
    return (rounded < 0 ? "-" : "+") + FixedText(std::fabs(rounded), 1) + " dB";
}

// Adds no plus sign; callers here pass magnitudes and put the direction into words.
std::string Db(double value) {
    return FixedText(RoundToDecimals(value, 1), 1) + " dB";
}

// "80 Hz", "3.1 kHz", "12 kHz".
std::string HzText(double hz) {
    // The unit is chosen from the value before rounding: 640.4 gives "640 Hz", 3149 gives "3.1
    // kHz" and 12400 gives "12 kHz".
    if (hz < 1000) return FixedText(std::round(hz), 0) + " Hz";
    if (hz < 10000) return FixedText(hz / 1000, 1) + " kHz";
    return FixedText(std::round(hz / 1000), 0) + " kHz";
}

// The chosen EQ's curve on the analysis axis, with what to call it: the Match EQ's Mid when it applies
// (both files carry a tonal profile and "final" is not chosen), else the mean of the EQ Final's channels.
struct ChosenCurve {
    // Parallel arrays: gains[i] in dB belongs to frequencies[i] in Hz.
    std::vector<double> frequencies, gains;
    std::vector<double> sideOverMid;  // the Match EQ's Side less its Mid; empty with the EQ Final
    std::string name;
};

// An empty Match EQ falls through to the EQ Final even when it is chosen, so the summary still has
// a curve to describe.
ChosenCurve ChosenEqCurve(Workspace& ws) {
    ChosenCurve curve;
    if (MatchChosen(ws)) {
        const MatchEq match = MatchEqAsShown(ws);
        if (!match.Empty()) {
            curve.frequencies = match.freqHz;
            curve.gains = match.midDb;
            // One index runs through all three arrays, so midDb and sideDb must be at least as
            // long as freqHz.
            for (size_t i = 0; i < match.freqHz.size(); ++i)
                curve.sideOverMid.push_back(match.sideDb[i] - match.midDb[i]);
            curve.name = "Match EQ, Mid and Side alike";
            return curve;
        }
    }
    // The box holds a percentage. At 50 %, a left gain of +4 dB and a right gain of +2 dB give 0.5
    // * (4 + 2) / 2 = 1.5 dB. The Match EQ above gets no such factor here; its gains are taken as
    // MatchEqAsShown returns them.
    const double factor = ReadAmountBox(ws) / 100;
    // Table rows count from 1. sideOverMid stays empty on this path, which is what keeps the Width
    // line away.
    for (int row = 1; row <= 1000; ++row) {
        curve.frequencies.push_back(ws.spectrum.Value(row, kFrequency, kSource));
        curve.gains.push_back(
            factor * (ws.spectrum.Value(row, kLeft, kEQF) + ws.spectrum.Value(row, kRight, kEQF)) / 2);
    }
    curve.name = "EQ Final, both channels";
    return curve;
}

// Keeps the order it is given, largest first. Both callers deal with an empty list before they
// call.
std::string MovesText(const std::vector<EqMove>& moves) {
    std::string text;
    for (size_t i = 0; i < moves.size(); ++i)
        text += (i > 0 ? ", " : "") + SignedDb(moves[i].gain) + " at " + HzText(moves[i].frequency);
    return text;
}

std::string EqLine(Workspace& ws, const ChosenCurve& curve) {
    const std::vector<EqMove> moves = LargestEqMoves(curve.frequencies, curve.gains);
    const std::string amount = "amount " + PlainText(ReadAmountBox(ws)) + " %";
    if (moves.empty())
        return "EQ: no move of " + Db(kSmallestMove) + " or more between 20 Hz and 20 kHz (" + curve.name +
               ", " + amount + ")";
    return "EQ: " + MovesText(moves) + " (" + curve.name + ", " + amount + ")";
}

// The Side's correction beyond the Mid's, when one of its moves reaches kWidthHeard; nothing else.
std::optional<std::string> WidthLine(Workspace& ws, const ChosenCurve& curve) {
    // With the EQ Final sideOverMid is empty, so no move is found and the line is left out.
    std::vector<EqMove> moves = LargestEqMoves(curve.frequencies, curve.sideOverMid);
    // The finder already returns moves from 0.5 dB up, so this raises the bar to 1 dB. Filtering
    // afterwards loses nothing: larger moves are picked first, so a small one cannot take the
    // place of a larger one.
    std::erase_if(moves, [](const EqMove& move) { return std::fabs(move.gain) < kWidthHeard; });
    if (moves.empty()) return std::nullopt;
    return "Width: the Side " + MovesText(moves) + " against the Mid (wider where raised; Width " +
           PlainText(ReadWidthBox(ws)) + " %)";
}

// One band's compressor in a few words: "Low 20-120 Hz 2.10:1 above -24.3 dB" or "... none".
std::string BandText(int band, const BandAdvice& advice) {
    const std::string name = DynamicsBandName(band);
    // The ratio and threshold are used only when the band is to be compressed.
    if (!advice.compress) return name + " none";
    return name + " " + FixedText(advice.settings.ratio, 2) + ":1 above " +
           FixedText(RoundToDecimals(advice.settings.thresholdDb, 1), 1) + " dB";
}

// The band compressors the preview runs before the EQ, at the amount in force.
std::string CompressionLine(Workspace& ws) {
    // The reasons for no compression are tested in turn, and the first that holds is the one told:
    // the switch, missing advice, then an amount of 0 %.
    if (!ws.ui.Checked(kDynamicsToggle)) return "Compression: none (\"Dynamics in the preview\" is off)";
    const std::optional<DynamicsAdvice> advice = LoadedDynamicsAdvice(ws);
    if (!advice) {
        const bool source = ws.profile.source.dynamics.measured;
        const bool reference = ws.profile.reference.dynamics.measured;
        // The case of both missing comes first, because the test of the source alone would match
        // it too.
        const std::string which = !source && !reference ? "neither file carries band dynamics"
                                  : !source             ? "the source carries no band dynamics"
                                                        : "the reference carries no band dynamics";
        return "Compression: none (" + which + "; re-import for the measured dynamics)";
    }
    const double amount = ReadDynamicsAmount(ws);
    if (amount == 0) return "Compression: none (amount 0 %)";
    std::string line = "Compression: ";
    // Every band gets an entry; one without compression reads "none" rather than being dropped.
    for (int b = 0; b < kDynamicsBands; ++b)
        line += (b > 0 ? ", " : "") + BandText(b, (*advice)[static_cast<size_t>(b)]);
    return line + " (Dynamics " + PlainText(amount) + " %)";
}

std::string RaiseOrLower(double gain) {
    return (gain < 0 ? "lower the source by " : "raise the source by ") + Db(std::fabs(gain));
}

std::string LoudnessLine(const Workspace& ws) {
    const LoudnessAdvice advice = CalcLoudnessAdvice(LoadedLoudness(ws));
    const LoudnessGoal& goal = advice.reference;
    if (goal.gain)
        return "Loudness: " + RaiseOrLower(*goal.gain) + " to the reference's " +
               FixedText(RoundToDecimals(*goal.target, 1), 1) + " LUFS";
    const Grid* gains = GridNamed(ws, "MSFlexGrid9");
    // Rows and columns count from 0, so cell (1, 1) exists only with at least two of each.
    if (gains == nullptr || gains->Rows() < 2 || gains->Cols() < 2) return "Loudness: not measured";
    return "Loudness: " + RaiseOrLower(Val(gains->Text(1, 1))) +
           " (mean RMS level of the time lines; no loudness by the standard was measured)";
}

// What the limiter must take after the gain: the true peak the gain would reach against the ceiling.
std::string LimitingLine(const Workspace& ws) {
    // Loaded once, so the ceiling printed below is the one the advice was calculated with.
    const LoudnessState state = LoadedLoudness(ws);
    const LoudnessGoal goal = CalcLoudnessAdvice(state).reference;
    // All three optional values are tested here because both sentences below depend on them.
    if (!goal.gain || !goal.predictedTruePeak || !goal.limiting)
        return "Limiting: not known (no true peak by the standard was measured)";
    const std::string peak =
        "the true peak would reach " + FixedText(RoundToDecimals(*goal.predictedTruePeak, 1), 1) + " dBTP";
    const std::string ceiling = FixedText(RoundToDecimals(state.ceiling, 1), 1) + " dBTP";
    if (*goal.limiting > 0)
        return "Limiting: " + peak + ", so the limiter must take " + Db(*goal.limiting) + " to keep under " +
               ceiling;
    return "Limiting: none needed; " + peak + ", under the " + ceiling + " ceiling";
}

std::string BalanceLine(const Workspace& ws) {
    const Grid* gains = GridNamed(ws, "MSFlexGrid9");
    // The right channel's gain is in column 3, hence at least four columns.
    if (gains == nullptr || gains->Rows() < 2 || gains->Cols() < 4) return "Stereo balance: not measured";
    const double left = Val(gains->Text(1, 2)), right = Val(gains->Text(1, 3));
    // Positive when the left needs more: left 1.5 and right 0.9 give 0.6, so "give the left 0.6 dB
    // more than the right".
    const double lean = left - right;
    const std::string both = " (RMS gains: left " + SignedDb(left) + ", right " + SignedDb(right) + ")";
    if (std::fabs(lean) < kBalanceHeard)
        return "Stereo balance: as the reference's, left and right alike" + both;
    // The first piece must be a std::string, since two plain character pointers cannot be added.
    return std::string("Stereo balance: give the ") + (lean > 0 ? "left " : "right ") + Db(std::fabs(lean)) +
           " more than the " + (lean > 0 ? "right" : "left") + both;
}

}  // namespace

// Works in two passes: it gathers every local peak and dip within the range, then takes them from
// the largest down, skipping those too close to one already taken. Frequencies must be positive
// and ascending; if the arrays differ in length, the surplus is ignored.
std::vector<EqMove> LargestEqMoves(const std::vector<double>& frequencies, const std::vector<double>& gains) {
    std::vector<EqMove> extremes;
    const size_t n = std::min(frequencies.size(), gains.size());
    for (size_t i = 0; i < n; ++i) {
        if (frequencies[i] < kLowestHz || frequencies[i] > kHighestHz) continue;
        const double g = gains[i];
        // The finite test is needed on its own, as a NaN would pass the comparison with 0.5.
        if (!std::isfinite(g) || std::fabs(g) < kSmallestMove) continue;
        // A peak (or dip) is at least as large as its neighbours within the range: flat tops count once.
        const bool hasBefore = i > 0 && frequencies[i - 1] >= kLowestHz;
        // A neighbour outside the range is not compared, so a curve still rising at 20 kHz yields
        // a move at its last point within the range.
        const bool hasAfter = i + 1 < n && frequencies[i + 1] <= kHighestHz;
        // Multiplying by the sign turns a dip into a peak, so one pair of comparisons serves both.
        const double sign = g > 0 ? 1 : -1;
        // Equality rules a point out on this side but not on the next, so of the gains 1, 3, 3, 1
        // only the first 3 is kept.
        if (hasBefore && sign * gains[i - 1] >= sign * g) continue;
        if (hasAfter && sign * gains[i + 1] > sign * g) continue;
        extremes.push_back({g, frequencies[i]});
    }
    // Stable, so of two moves of equal size the one at the lower frequency comes first.
    std::stable_sort(extremes.begin(), extremes.end(),
                     [](const EqMove& a, const EqMove& b) { return std::fabs(a.gain) > std::fabs(b.gain); });
    std::vector<EqMove> moves;
    // A candidate is measured against the moves kept, not against those dropped. With 6 dB at 100
    // Hz, 5 dB at 150 Hz and 4 dB at 210 Hz, the second is 0.58 octave from the first and goes;
    // the third is 1.07 octaves from the first and stays, though it lies close to the second.
    for (const EqMove& candidate : extremes) {
        if (moves.size() == kMostMoves) break;
        bool apart = true;
        for (const EqMove& kept : moves)
            apart = apart && std::fabs(std::log2(candidate.frequency / kept.frequency)) >= 1;
        if (apart) moves.push_back(candidate);
    }
    return moves;
}

std::vector<std::string> AdviceSummaryLines(Workspace& ws) {
    if (!Shows(ws, "Chart1Label", chart::kSourceNotLoaded) ||
        !Shows(ws, "Chart2Label", chart::kReferenceNotLoaded) ||
        !Shows(ws, "Chart7label", chart::kEqFinalNotLoaded))
        return {};
    // Calculated once and shared, so the EQ and Width lines cannot describe different curves.
    const ChosenCurve curve = ChosenEqCurve(ws);
    std::vector<std::string> lines = {kAdviceOrder, CompressionLine(ws), EqLine(ws, curve)};
    if (const std::optional<std::string> width = WidthLine(ws, curve)) lines.push_back(*width);
    // The lines are copied out, because the list holding them lives only as long as this loop.
    for (const std::string& line : {LoudnessLine(ws), LimitingLine(ws), BalanceLine(ws)})
        lines.push_back(line);
    return lines;
}

void ShowAdviceSummary(Workspace& ws) {
    const std::vector<std::string> lines = AdviceSummaryLines(ws);
    std::string text;
    // The break goes before each line but the first, so the text does not end with an empty line.
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    ws.ui.Text(kAdviceSummaryLabel) =
        lines.empty() ? "Load a source and a reference: the advice in short shows here." : text;
}

}  // namespace vorn
