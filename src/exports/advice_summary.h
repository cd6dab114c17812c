#pragma once
// The advice in a few plain lines, the same wherever it is shown (the top of `vorn compare`'s text, the
// Process tab, the first page of the PDF report):
//   EQ: the largest moves of the EQ Final (the mean of left and right, times the EQ amount) between 20 Hz
//       and 20 kHz, up to three, each a peak or dip of at least 0.5 dB and an octave or more from a larger
//       one, largest first, in dB and Hz;
//   Loudness: the gain that brings the source to the reference's integrated loudness, the true peak it
//       would reach and the limiting the ceiling then asks; without figures by the standard, the mean RMS
//       gain of the time lines ("Loudness, Gain");
//   Stereo balance: how much more one channel needs than the other, from the RMS gains of left and right.
// Nothing (no lines) until a source and a reference are loaded and the EQ Final is computed.

#include <string>
#include <vector>

namespace vorn {

struct Workspace;

// The heading the summary goes under.
inline constexpr const char* kAdviceHeading = "Advice in short";
// The control of the Process tab that shows the summary (one line each).
inline constexpr const char* kAdviceSummaryLabel = "AdviceSummary";

// One EQ move of the summary.
struct EqMove {
    double gain = 0;       // dB, positive: a boost
    double frequency = 0;  // Hz
};

// The largest moves of `gains` (dB at `frequencies`, both in axis order), as described above.
std::vector<EqMove> LargestEqMoves(const std::vector<double>& frequencies, const std::vector<double>& gains);

// The summary lines, or none while the comparison is not complete.
std::vector<std::string> AdviceSummaryLines(const Workspace& ws);

// Writes the lines into `AdviceSummary` (one line each; a note to load the files when there are none).
void ShowAdviceSummary(Workspace& ws);

}  // namespace vorn
