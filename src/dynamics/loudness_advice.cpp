/*
 * Works out how much gain and peak limiting the source needs to reach the reference's loudness and
 * four fixed targets, and shows the result in grids and document lines. LoadedLoudness first
 * blanks the figures of a file that is not loaded, CalcLoudnessAdvice builds the goals from that
 * copy, and the fill functions turn them into cells. The ceiling lives in ws.loudness and is
 * changed here by CeilingChanged alone, which then refreshes what depends on it. Missing figures
 * travel as empty optionals up to the text, so no goal is computed from a made-up zero.
 */
#include "dynamics/loudness_advice.h"

#include <algorithm>
#include <array>

#include "core/number_text.h"
#include "core/program_log.h"
#include "core/workspace.h"
#include "dynamics/grid_cells.h"
#include "dynamics/loudness_figures_standard.h"
#include "exports/advice_summary.h"

namespace vorn {
namespace {

// Limits of the ceiling in dBTP; a typed number beyond them is moved to the nearer one, not
// refused.
constexpr double kLowestCeiling = -20;
constexpr double kHighestCeiling = 0;

struct Target {
    double lufs;
    const char* label;
};
// The order here is the order of the grid rows and document lines. FillTargetsGrid has a fixed row
// count, so a further target needs a larger grid there.
constexpr std::array<Target, 4> kTargets = {{{-14, "-14 LUFS (streaming)"},
                                             {-16, "-16 LUFS"},
                                             {-23, "-23 LUFS (EBU R128)"},
                                             {-24, "-24 LKFS (ATSC A/85)"}}};

// Fills the goal as far as the figures reach: without a target or integrated loudness only label
// and target are set, and without a true peak only the gain is added. For a source at -18.5 LUFS
// with a true peak of -3.2, target -14 and ceiling -1, the gain is 4.5, the predicted peak 1.3 and
// the limiting 2.3 dB.
LoudnessGoal GoalFor(const StandardLoudness& source, std::optional<double> target, std::string label,
                     double ceiling) {
    LoudnessGoal goal;
    goal.label = std::move(label);
    goal.target = target;
    if (!target || !source.integrated) return goal;
    goal.gain = *target - *source.integrated;
    if (!source.truePeak) return goal;
    goal.predictedTruePeak = *source.truePeak + *goal.gain;
    // A predicted peak below the ceiling would give a negative number, which counts as no
    // limiting: -7.7 against a ceiling of -1 gives 0.
    goal.limiting = std::max(0.0, *goal.predictedTruePeak - ceiling);
    return goal;
}

// Looks the label up with find, as the workspace is const and must not gain an entry. A label that
// does not exist gives false, which is why LoadedLoudness tests HasText as well.
bool CaptionIs(const Workspace& ws, const std::string& label, const std::string& caption) {
    const auto found = ws.ui.Texts().find(label);
    return found != ws.ui.Texts().end() && found->second == caption;
}

}  // namespace

LoudnessState LoadedLoudness(const Workspace& ws) {
    // A copy, so blanking a file here leaves the stored figures in ws.loudness alone. The ceiling
    // comes along unchanged.
    LoudnessState state = ws.loudness;
    if (CaptionIs(ws, "Chart1Label", "Source not Loaded") || !ws.ui.HasText("Chart1Label")) state.source = {};
    if (CaptionIs(ws, "Chart2Label", "Reference not Loaded") || !ws.ui.HasText("Chart2Label"))
        state.reference = {};
    return state;
}

namespace {

// Separates a file without any measurement from a measured file that lacks this one figure; the
// latter is left to LoudnessText.
std::string FigureText(const StandardLoudness& f, const std::optional<double>& value) {
    return f.measured ? LoudnessText(value) : "not measured";
}

void FillFiguresGrid(Grid& grid, const LoudnessState& state) {
    static const std::array<const char*, 8> kHeadings = {"",
                                                         "Integrated LUFS",
                                                         "Range LU",
                                                         "Max Mom. LUFS",
                                                         "Max Short LUFS",
                                                         "Sample Peak dBFS",
                                                         "True Peak dBTP",
                                                         "PLR dB"};
    grid.Resize(3, 8);
    grid.fixedRows = 1;
    grid.fixedCols = 1;
    for (int c = 0; c < 8; ++c) {
        grid.SetColWidth(c, c == 0 ? 1100 : 1500);
        WriteCentered(grid, 0, c, kHeadings[static_cast<size_t>(c)]);
    }
    const std::array<std::pair<const char*, const StandardLoudness*>, 2> rows = {
        {{"Source", &state.source}, {"Reference", &state.reference}}};
    for (int r = 1; r <= 2; ++r) {
        const auto& [name, f] = rows[static_cast<size_t>(r - 1)];
        WriteCentered(grid, r, 0, name);
        // Same order as kHeadings from its second entry on, because column c shows values[c - 1].
        const std::array<std::optional<double>, 7> values = {
            f->integrated, f->range, f->maxMomentary, f->maxShortTerm, f->samplePeak, f->truePeak, f->Plr()};
        for (int c = 1; c < 8; ++c)
            WriteCentered(grid, r, c, FigureText(*f, values[static_cast<size_t>(c - 1)]));
    }
}

void FillTargetsGrid(Grid& grid, const LoudnessAdvice& advice, double ceiling) {
    // One heading row, the reference goal and the four entries of kTargets make 6 rows.
    grid.Resize(6, 4);
    grid.fixedRows = 1;
    grid.fixedCols = 1;
    const std::array<const char*, 4> headings = {"Goal", "Gain dB", "True Peak dBTP", "Limiting dB"};
    for (int c = 0; c < 4; ++c) {
        grid.SetColWidth(c, c == 0 ? 2600 : 1500);
        WriteCentered(grid, 0, c, headings[static_cast<size_t>(c)]);
    }
    // Replaces the plain heading the loop has just written, so the column names the ceiling its
    // figures were worked out for.
    WriteCentered(grid, 0, 3, "Limiting dB (" + LoudnessText(ceiling) + ")");
    // The pointers refer into `advice`, which outlives them here; the reference goal comes first.
    std::vector<const LoudnessGoal*> goals = {&advice.reference};
    for (const LoudnessGoal& goal : advice.targets) goals.push_back(&goal);
    for (int r = 1; r <= static_cast<int>(goals.size()); ++r) {
        const LoudnessGoal& goal = *goals[static_cast<size_t>(r - 1)];
        WriteCentered(grid, r, 0, goal.label);
        WriteCentered(grid, r, 1, LoudnessText(goal.gain));
        WriteCentered(grid, r, 2, LoudnessText(goal.predictedTruePeak));
        WriteCentered(grid, r, 3, LoudnessText(goal.limiting));
    }
}

}  // namespace

LoudnessAdvice CalcLoudnessAdvice(const LoudnessState& state) {
    LoudnessAdvice advice;
    // Without a reference loudness this goal still exists with its label but has no target or
    // gain, so the grid keeps its row.
    advice.reference =
        GoalFor(state.source, state.reference.integrated,
                "Reference " + LoudnessText(state.reference.integrated) + " LUFS", state.ceiling);
    for (const Target& target : kTargets)
        advice.targets.push_back(GoalFor(state.source, target.lufs, target.label, state.ceiling));
    return advice;
}

// Both target grids are filled from one advice, so the two tabs cannot show different figures.
void ShowStandardLoudness(Workspace& ws) {
    const LoudnessState state = LoadedLoudness(ws);
    const LoudnessAdvice advice = CalcLoudnessAdvice(state);
    FillFiguresGrid(ws.ui.GridOf("LoudnessGrid"), state);
    FillTargetsGrid(ws.ui.GridOf("LoudnessTargets"), advice, state.ceiling);
    FillTargetsGrid(ws.ui.GridOf("LoudnessProcess"), advice, state.ceiling);
}

void CeilingChanged(Workspace& ws) {
    const std::string& text = ws.ui.Text("txtCeiling");
    const std::optional<double> typed = StrictNumber(text);
    if (!typed)
        RaiseError(ws, "Ceiling dBTP: '" + text + "' is not a number; the ceiling stays " +
                           LoudnessText(ws.loudness.ceiling) + " dBTP.");
    // Text that is no number keeps the ceiling in force; a number is clamped, so -30 becomes -20
    // and 3 becomes 0.
    const double ceiling = typed ? std::clamp(*typed, kLowestCeiling, kHighestCeiling) : ws.loudness.ceiling;
    ws.loudness.ceiling = ceiling;
    // Written back in either case, so the box shows the ceiling the grids below are computed with,
    // even after a refused entry.
    ws.ui.Text("txtCeiling") = ShortNumberText(ceiling);
    ShowStandardLoudness(ws);
    ShowAdviceSummary(ws);
}

bool HasStandardLoudness(const Workspace& ws) {
    const LoudnessState state = LoadedLoudness(ws);
    return state.source.measured || state.reference.measured;
}

// Tabs separate the figures within a line, and the empty first line sets the section off from what
// precedes it. It recomputes the advice from the state, so it does not depend on the grids having
// been filled.
std::vector<std::string> StandardLoudnessLines(const Workspace& ws) {
    const LoudnessState state = LoadedLoudness(ws);
    const LoudnessAdvice advice = CalcLoudnessAdvice(state);
    std::vector<std::string> lines = {"", "Loudness by the standard (ITU-R BS.1770-4, EBU R128)"};
    const std::array<std::pair<const char*, const StandardLoudness*>, 2> files = {
        {{"Source", &state.source}, {"Reference", &state.reference}}};
    for (const auto& [name, f] : files)
        lines.push_back(std::string(name) + "\tIntegrated " + FigureText(*f, f->integrated) +
                        " LUFS\tRange " + FigureText(*f, f->range) + " LU\tTrue Peak " +
                        FigureText(*f, f->truePeak) + " dBTP\tPLR " + FigureText(*f, f->Plr()) + " dB");
    lines.push_back("Ceiling " + LoudnessText(state.ceiling) + " dBTP");
    std::vector<const LoudnessGoal*> goals = {&advice.reference};
    for (const LoudnessGoal& goal : advice.targets) goals.push_back(&goal);
    for (const LoudnessGoal* goal : goals)
        lines.push_back(goal->label + "\tGain " + LoudnessText(goal->gain) + " dB\tTrue Peak " +
                        LoudnessText(goal->predictedTruePeak) + " dBTP\tLimiting " +
                        LoudnessText(goal->limiting) + " dB");
    return lines;
}

}  // namespace vorn
