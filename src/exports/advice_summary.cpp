#include "exports/advice_summary.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "charts/chart_names.h"
#include "core/number_text.h"
#include "core/workspace.h"
#include "dynamics/loudness_advice.h"
#include "eq/eq_amount.h"

namespace vorn {
namespace {

constexpr double kLowestHz = 20;
constexpr double kHighestHz = 20000;
constexpr double kSmallestMove = 0.5;  // dB
constexpr size_t kMostMoves = 3;
constexpr double kBalanceHeard = 0.1;  // dB of difference between the channels' gains worth a word

const std::string& TextOf(const Workspace& ws, const std::string& control) {
    static const std::string kNone;
    const auto found = ws.ui.Texts().find(control);
    return found == ws.ui.Texts().end() ? kNone : found->second;
}

bool Shows(const Workspace& ws, const std::string& label, const char* notLoaded) {
    const auto found = ws.ui.Texts().find(label);
    return found != ws.ui.Texts().end() && found->second != notLoaded;
}

const Grid* GridNamed(const Workspace& ws, const std::string& name) {
    const auto found = ws.ui.Grids().find(name);
    return found == ws.ui.Grids().end() ? nullptr : &found->second;
}

// "+3.2 dB", "-0.4 dB": one decimal with its sign.
std::string SignedDb(double value) {
    const double rounded = RoundToDecimals(value, 1);
    return (rounded < 0 ? "-" : "+") + FixedText(std::fabs(rounded), 1) + " dB";
}

std::string Db(double value) {
    return FixedText(RoundToDecimals(value, 1), 1) + " dB";
}

// "80 Hz", "3.1 kHz", "12 kHz".
std::string HzText(double hz) {
    if (hz < 1000) return FixedText(std::round(hz), 0) + " Hz";
    if (hz < 10000) return FixedText(hz / 1000, 1) + " kHz";
    return FixedText(std::round(hz / 1000), 0) + " kHz";
}

// The EQ amount in force: the box as the EQ Suggestion tab reads it (empty: 100 %).
double AmountOf(const Workspace& ws) {
    const std::string& text = TextOf(ws, kAmountBox);
    return text.empty() ? 100 : std::clamp(Val(text), kMinAmount, kMaxAmount);
}

std::string EqLine(const Workspace& ws) {
    const double factor = AmountOf(ws) / 100;
    std::vector<double> frequencies, gains;
    for (int row = 1; row <= 1000; ++row) {
        frequencies.push_back(ws.spectrum.Value(row, kFrequency, kSource));
        gains.push_back(factor *
                        (ws.spectrum.Value(row, kLeft, kEQF) + ws.spectrum.Value(row, kRight, kEQF)) / 2);
    }
    const std::vector<EqMove> moves = LargestEqMoves(frequencies, gains);
    if (moves.empty()) return "EQ: no move of " + Db(kSmallestMove) + " or more between 20 Hz and 20 kHz";
    std::string line = "EQ: ";
    for (size_t i = 0; i < moves.size(); ++i)
        line += (i > 0 ? ", " : "") + SignedDb(moves[i].gain) + " at " + HzText(moves[i].frequency);
    return line + " (EQ Final, both channels, amount " + PlainText(AmountOf(ws)) + " %)";
}

std::string RaiseOrLower(double gain) {
    return (gain < 0 ? "lower the source by " : "raise the source by ") + Db(std::fabs(gain));
}

std::string LoudnessLine(const Workspace& ws) {
    const LoudnessState state = LoadedLoudness(ws);
    const LoudnessAdvice advice = CalcLoudnessAdvice(state);
    const LoudnessGoal& goal = advice.reference;
    if (goal.gain) {
        std::string line = "Loudness: " + RaiseOrLower(*goal.gain) + " to the reference's " +
                           FixedText(RoundToDecimals(*goal.target, 1), 1) + " LUFS";
        if (!goal.predictedTruePeak || !goal.limiting) return line;
        const std::string peak = "; its true peak would reach " +
                                 FixedText(RoundToDecimals(*goal.predictedTruePeak, 1), 1) + " dBTP";
        const std::string ceiling = FixedText(RoundToDecimals(state.ceiling, 1), 1) + " dBTP";
        if (*goal.limiting > 0)
            return line + peak + ", so the limiter must take " + Db(*goal.limiting) + " to keep under " +
                   ceiling;
        return line + peak + ", under the " + ceiling + " ceiling: no limiting needed";
    }
    const Grid* gains = GridNamed(ws, "MSFlexGrid9");
    if (gains == nullptr || gains->Rows() < 2 || gains->Cols() < 2) return "Loudness: not measured";
    return "Loudness: " + RaiseOrLower(Val(gains->Text(1, 1))) +
           " (mean RMS level of the time lines; no loudness by the standard was measured)";
}

std::string BalanceLine(const Workspace& ws) {
    const Grid* gains = GridNamed(ws, "MSFlexGrid9");
    if (gains == nullptr || gains->Rows() < 2 || gains->Cols() < 4) return "Stereo balance: not measured";
    const double left = Val(gains->Text(1, 2)), right = Val(gains->Text(1, 3));
    const double lean = left - right;
    const std::string both = " (RMS gains: left " + SignedDb(left) + ", right " + SignedDb(right) + ")";
    if (std::fabs(lean) < kBalanceHeard)
        return "Stereo balance: as the reference's, left and right alike" + both;
    return std::string("Stereo balance: give the ") + (lean > 0 ? "left " : "right ") + Db(std::fabs(lean)) +
           " more than the " + (lean > 0 ? "right" : "left") + both;
}

}  // namespace

std::vector<EqMove> LargestEqMoves(const std::vector<double>& frequencies, const std::vector<double>& gains) {
    std::vector<EqMove> extremes;
    const size_t n = std::min(frequencies.size(), gains.size());
    for (size_t i = 0; i < n; ++i) {
        if (frequencies[i] < kLowestHz || frequencies[i] > kHighestHz) continue;
        const double g = gains[i];
        if (!std::isfinite(g) || std::fabs(g) < kSmallestMove) continue;
        // A peak (or dip) is at least as large as its neighbours within the range: flat tops count once.
        const bool hasBefore = i > 0 && frequencies[i - 1] >= kLowestHz;
        const bool hasAfter = i + 1 < n && frequencies[i + 1] <= kHighestHz;
        const double sign = g > 0 ? 1 : -1;
        if (hasBefore && sign * gains[i - 1] >= sign * g) continue;
        if (hasAfter && sign * gains[i + 1] > sign * g) continue;
        extremes.push_back({g, frequencies[i]});
    }
    std::stable_sort(extremes.begin(), extremes.end(),
                     [](const EqMove& a, const EqMove& b) { return std::fabs(a.gain) > std::fabs(b.gain); });
    std::vector<EqMove> moves;
    for (const EqMove& candidate : extremes) {
        if (moves.size() == kMostMoves) break;
        bool apart = true;
        for (const EqMove& kept : moves)
            apart = apart && std::fabs(std::log2(candidate.frequency / kept.frequency)) >= 1;
        if (apart) moves.push_back(candidate);
    }
    return moves;
}

std::vector<std::string> AdviceSummaryLines(const Workspace& ws) {
    if (!Shows(ws, "Chart1Label", chart::kSourceNotLoaded) ||
        !Shows(ws, "Chart2Label", chart::kReferenceNotLoaded) ||
        !Shows(ws, "Chart7label", chart::kEqFinalNotLoaded))
        return {};
    return {EqLine(ws), LoudnessLine(ws), BalanceLine(ws)};
}

void ShowAdviceSummary(Workspace& ws) {
    const std::vector<std::string> lines = AdviceSummaryLines(ws);
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    ws.ui.Text(kAdviceSummaryLabel) =
        lines.empty() ? "Load a source and a reference: the advice in short shows here." : text;
}

}  // namespace vorn
