#pragma once
// The advice in a few plain lines, the same wherever it is shown (the top of `vorn compare`'s text, the
// Process tab, the first page of the PDF report), in the order the rendered preview applies it:
//   the order itself (kAdviceOrder);
//   Compression: the band compressors at the "Dynamics %" amount, or none and why;
//   EQ: the largest moves of the EQ chosen (the Match EQ's Mid when it applies, else the mean of the EQ
//       Final's left and right) at the EQ amount, between 20 Hz and 20 kHz, up to three, each a peak or
//       dip of at least 0.5 dB and an octave or more from a larger one, largest first, in dB and Hz;
//   Width (with the Match EQ only, when a move reaches 1 dB): the Side's correction beyond the Mid's;
//   Loudness: the gain that brings the source to the reference's integrated loudness; without figures by
//       the standard, the mean RMS gain of the time lines ("Loudness, Gain");
//   Limiting: the true peak that gain would reach and what the ceiling then asks of the limiter;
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
// The summary's first line.
inline constexpr const char* kAdviceOrder =
    "In the order the preview applies them: compression, EQ, loudness gain, limiting";

// One EQ move of the summary.
struct EqMove {
    double gain = 0;       // dB, positive: a boost
    double frequency = 0;  // Hz
};

// The largest moves of `gains` (dB at `frequencies`, both in axis order), as described above.
std::vector<EqMove> LargestEqMoves(const std::vector<double>& frequencies, const std::vector<double>& gains);

// The summary lines, or none while the comparison is not complete. Reads the boxes it depends on as the
// views do (a box that holds no number shows the value in force again).
std::vector<std::string> AdviceSummaryLines(Workspace& ws);

// Writes the lines into `AdviceSummary` (one line each; a note to load the files when there are none).
void ShowAdviceSummary(Workspace& ws);

}  // namespace vorn
