#pragma once
// Loudness advice by the standard, from the figures of the loaded source and reference: the gain that
// brings the source's integrated loudness to the reference's, the true peak that gain predicts, the
// limiting it needs to stay under the ceiling, and the same for the common delivery targets. Shown in the
// grids "LoudnessGrid" and "LoudnessTargets" (Signals tab) and "LoudnessProcess" (Process tab), in the
// mastering document and in `vorn compare --json`.

#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct Workspace;
struct LoudnessState;

// A loudness goal and what reaching it takes.
struct LoudnessGoal {
    std::string label;                        // "-14 LUFS (streaming)", ...
    std::optional<double> target;             // LUFS
    std::optional<double> gain;               // dB to apply to the source
    std::optional<double> predictedTruePeak;  // dBTP after the gain
    std::optional<double> limiting;           // dB of peak limiting the ceiling asks (0 when none)
};

struct LoudnessAdvice {
    LoudnessGoal reference;             // the reference's integrated loudness as the goal
    std::vector<LoudnessGoal> targets;  // -14, -16, -23 LUFS and -24 LKFS, in that order
};

// The advice from the figures and ceiling of `state`; values are missing where a figure is.
LoudnessAdvice CalcLoudnessAdvice(const LoudnessState& state);

// The figures of the loaded files: a file that is not loaded counts as not measured.
LoudnessState LoadedLoudness(const Workspace& ws);

// Fills the three grids; a file not loaded counts as not measured.
void ShowStandardLoudness(Workspace& ws);

// "txtCeiling_Change": the ceiling box read back, limited to -20 .. 0 dBTP, then the grids again.
void CeilingChanged(Workspace& ws);

// True when the loaded source or reference carries loudness figures by the standard.
bool HasStandardLoudness(const Workspace& ws);

// The document's section: a heading and one line per figure and goal.
std::vector<std::string> StandardLoudnessLines(const Workspace& ws);

}  // namespace vorn
