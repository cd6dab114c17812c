/*
 * Works out a chart's legend by checking what has been drawn on it. A chart name selects a fixed
 * list of candidates, each pairing a colour and text with a test for the kind of drawing that
 * counts. The canvas's recorded operations are then searched for each candidate, and those with a
 * match become entries. Nothing is cached, so the legend has to be requested after the chart is
 * drawn and before it is cleared.
 */
#include "charts/chart_legends.h"

#include <functional>
#include <map>

#include "charts/chart_names.h"
#include "core/canvas.h"
#include "core/workspace.h"
#include "eq/eq_amount.h"
#include "eq/match_eq_choice.h"

namespace vorn {
namespace {

constexpr Rgb kRed = MakeRgb(255, 0, 0);
constexpr Rgb kBlue = MakeRgb(0, 0, 255);
constexpr Rgb kGreen = MakeRgb(0, 255, 0);
constexpr Rgb kYellow = MakeRgb(255, 255, 0);
constexpr Rgb kWhite = MakeRgb(255, 255, 255);
constexpr Rgb kMagenta = MakeRgb(255, 0, 255);
constexpr Rgb kBlack = MakeRgb(0, 0, 0);
constexpr Rgb kRangeLeft = MakeRgb(176, 232, 176);
constexpr Rgb kRangeRight = MakeRgb(236, 236, 170);

using OpTest = std::function<bool(const Canvas&, const DrawOp&)>;

bool AnyStroke(const Canvas&, const DrawOp& op) {
    return op.kind == DrawOp::Kind::kLine || op.kind == DrawOp::Kind::kBox ||
           op.kind == DrawOp::Kind::kFilledBox;
}

// A black curve segment: vertical, but not a grid line from the bottom edge to the top.
bool CurveSegment(const Canvas& canvas, const DrawOp& op) {
    // Black ticks and zero lines are horizontal, so they fail x1 == x2; full-height grid lines are
    // excluded in both directions.
    return op.kind == DrawOp::Kind::kLine && op.x1 == op.x2 && !(op.y1 == canvas.height && op.y2 == 0) &&
           !(op.y1 == 0 && op.y2 == canvas.height);
}

bool FilledBox(const Canvas&, const DrawOp& op) {
    return op.kind == DrawOp::Kind::kFilledBox;
}

struct Candidate {
    Rgb color;
    std::string text;
    OpTest drawn = AnyStroke;
};

// The colour must match exactly and the same operation must pass the test; an empty canvas matches
// nothing.
bool Holds(const Canvas& canvas, const Candidate& candidate) {
    for (const DrawOp& op : canvas.ops)
        if (op.color == candidate.color && candidate.drawn(canvas, op)) return true;
    return false;
}

// A missing control gives an empty string, which leaves a gap in the legend text instead of
// failing.
std::string TextOf(const Workspace& ws, const std::string& control) {
    const auto found = ws.ui.Texts().find(control);
    return found == ws.ui.Texts().end() ? std::string() : found->second;
}

// The order here is the order of the legend. Colours have meaning only within one chart: red is
// the left source on the spectrum chart but the right source on the signals chart.
std::vector<Candidate> CandidatesOf(const Workspace& ws, const std::string& chart) {
    if (chart == chart::kSpectrum)
        return {{kRed, "Source left"},
                {kBlue, "Source right"},
                {kGreen, "Reference left"},
                {kYellow, "Reference right"},
                {kRangeLeft, "Reference set range, left"},
                {kRangeRight, "Reference set range, right"},
                {chart::kSourceProfileColor, "Source tonal profile (Mid)"},
                {chart::kReferenceProfileColor, "Reference tonal profile (Mid)"}};
    if (chart == chart::kEqFinal)
        return {{kRed, "Left"},
                {kBlue, "Right"},
                {kBlack, "Mono (mean of left and right)", CurveSegment},
                {chart::kMatchMidColor, "Match EQ Mid (applied, amount " + TextOf(ws, kAmountBox) + " %)"},
                {chart::kMatchSideColor, "Match EQ Side (applied, width " + TextOf(ws, kWidthBox) + " %)"}};
    if (chart == chart::kEqSuggestion || chart == chart::kEqSuggestionDisplay)
        return {{kRed, "Left"}, {kBlue, "Right"}, {kBlack, "Mono (mean of left and right)", CurveSegment}};
    if (chart == chart::kGraphicEq)
        return {{kRed, "Left", FilledBox}, {kBlue, "Right", FilledBox}, {kBlack, "Mono", FilledBox}};
    if (chart == chart::kSignals)
        return {{kBlue, "Source left"},
                {kRed, "Source right"},
                {kYellow, "Reference left"},
                {kGreen, "Reference right"}};
    if (chart == chart::kMultiband) {
        // The crossover texts are used as typed: "120" and "2000" in the first two boxes give
        // "Band 2: 120 - 2000 Hz".
        const std::string a = TextOf(ws, "Multiband1"), b = TextOf(ws, "Multiband2"),
                          c = TextOf(ws, "Multiband3");
        // The band colours accept any stroke, so a frame or a horizontal band line is enough to
        // list a band.
        return {{kRed, "Left", CurveSegment},
                {kBlue, "Right", CurveSegment},
                {kGreen, "Band 1: to " + a + " Hz"},
                {kYellow, "Band 2: " + a + " - " + b + " Hz"},
                {kWhite, "Band 3: " + b + " - " + c + " Hz"},
                {kMagenta, "Band 4: from " + c + " Hz"}};
    }
    return {};
}

}  // namespace

std::vector<LegendEntry> ChartLegend(const Workspace& ws, const std::string& canvas) {
    const auto found = ws.ui.Canvases().find(canvas);
    // An unknown canvas name gives an empty legend.
    if (found == ws.ui.Canvases().end()) return {};
    std::vector<LegendEntry> legend;
    for (const Candidate& candidate : CandidatesOf(ws, canvas))
        if (Holds(found->second, candidate)) legend.push_back({candidate.color, candidate.text});
    return legend;
}

}  // namespace vorn
