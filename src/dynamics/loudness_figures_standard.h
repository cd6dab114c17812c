#pragma once
// The loudness figures of one file by the standard (BS.1770-4 / EBU R128) as the program keeps them: the
// import measures them, analyzer and full data files carry them in an optional block after their end
// line, and loading a file as source or reference takes them along. A figure without a value is "not
// measurable" (silence, too short); `measured` is false for a file that never carried the block.

#include <optional>
#include <string>

namespace vorn {

class LoudnessMeter;

struct StandardLoudness {
    bool measured = false;
    std::optional<double> integrated;                                   // LUFS
    std::optional<double> range;                                        // LU
    std::optional<double> maxMomentary;                                 // LUFS
    std::optional<double> maxShortTerm;                                 // LUFS
    std::optional<double> samplePeak, samplePeakLeft, samplePeakRight;  // dBFS
    std::optional<double> truePeak, truePeakLeft, truePeakRight;        // dBTP
    // Peak to loudness ratio: true peak - integrated loudness, in dB.
    std::optional<double> Plr() const;
};

// The figures a meter holds; a mono meter gives the same peaks to left and right.
StandardLoudness FiguresOfMeter(const LoudnessMeter& meter);

// The loudness state of the workspace: the figures of the file in the Buffer column and of the loaded
// source and reference, and the true-peak ceiling the advice keeps to (the Signals tab's "Ceiling dBTP").
struct LoudnessState {
    StandardLoudness buffer;
    StandardLoudness source;
    StandardLoudness reference;
    double ceiling = -1;
    // Damaged loudness blocks met by reads so far (their errors do not make a load fail).
    int damagedBlocks = 0;
};

// A figure as the grids and the document show it: two decimals, or "n/a" when not measurable.
std::string LoudnessText(const std::optional<double>& value);

// One line of the main figures: "integrated -14.20 LUFS, range 6.10 LU, true peak -0.80 dBTP, PLR 13.40 dB".
std::string LoudnessSummary(const StandardLoudness& figures);

}  // namespace vorn
