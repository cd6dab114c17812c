#pragma once
// The compression advice of the loaded source and reference: the measured band dynamics of both files
// mapped onto each other (dynamics_advice.h) at the "Dynamics %" amount. The box `DynamicsAmount`
// (0 .. 100, default 100) and the toggle `DynamicsOn` (apply the advice in the preview, default off) are
// kept in "VORNextra.ini" by the window; the command line starts from the defaults unless told otherwise.

#include <optional>
#include <string>

#include "core/range_box.h"
#include "dynamics/dynamics_advice.h"

namespace vorn {

struct Workspace;
class Host;

inline constexpr const char* kDynamicsAmountBox = "DynamicsAmount";
inline constexpr const char* kDynamicsToggle = "DynamicsOn";
// 1 once the user chose the compressors (the toggle or the amount, a stored choice, `--dynamics`); 0 while
// they are on by default, when files without band dynamics quietly get none.
inline constexpr const char* kDynamicsChosen = "DynamicsChosen";
inline constexpr const char* kDynamicsGrid = "DynamicsGrid";
inline constexpr RangeBox kDynamicsAmountRange = {
    kDynamicsAmountBox, "Dynamics %", "the amount", 0, 100, 100};

// The amount in force: what the box holds when it is a number from 0 to 100, 100 for an empty box;
// anything else is refused (an error naming the range) and the box shows the amount in force again.
double ReadDynamicsAmount(Workspace& ws);

// The advice at the amount, as the preview applies it: corrected on the mix's audio when the last
// correction pass (loaded_dynamics_calibration.h) fits the loaded files and the audio as it stands; else
// the estimate from the band dynamics alone (DynamicsAdviceIsEstimate). Nothing unless both the source and
// the reference carry band dynamics.
std::optional<DynamicsAdvice> LoadedDynamicsAdvice(Workspace& ws);

// True when LoadedDynamicsAdvice gives advice that is not corrected on the mix's audio: the figures are
// then marked with kDynamicsEstimateNote.
bool DynamicsAdviceIsEstimate(const Workspace& ws);

// "" when both files carry band dynamics; else which one does not: "No compression advice: the source
// carries no band dynamics (re-import for the measured dynamics)."
std::string DynamicsFallbackNote(const Workspace& ws);

// Fills the Multiband tab's "Dynamics" grid from the loaded files: the advice per band (and a last row
// with kDynamicsEstimateNote when it is the estimate), or one row that says why there is none.
void FillDynamicsGrid(Workspace& ws);

// Writes the advice as text (dynamics_texts.h) to `path`, replaced atomically. Without the advice raises
// the fallback note; an unwritable path raises "PATH  File could not be written. reason".
bool ExportDynamicsAdvice(Workspace& ws, const std::string& path);

// Reads the box and the toggle from "VORNextra.ini" (defaults where it has none).
void LoadDynamicsSettings(Workspace& ws);

// The box or the toggle changed: keep them in "VORNextra.ini" and fill the grid again.
void DynamicsBoxesChanged(Workspace& ws, Host& host);

}  // namespace vorn
