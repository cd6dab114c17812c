#pragma once
// Which EQ the advice applies after the curves themselves (the rendered preview, the EQ exports, the
// report): the Match EQ of the source's and the reference's tonal profiles ("match", the default) or the EQ
// Final ("final"). The Match EQ needs both profiles; without them the EQ Final stands in and a note says
// so. The chooser box `EQChoice`, the "Width %" box `MatchWidth` (0 .. 200) and the settings "Match
// Smoothing" (1/3 .. 1/12 octave), "Match Limit" (dB) and "Max Limiting" (dB) are kept in "VORNextra.ini"
// by the window; the command line starts from the defaults unless told otherwise.

#include <optional>
#include <string>
#include <vector>

#include "core/range_box.h"
#include "eq/eq_final_curve.h"
#include "eq/match_eq.h"

namespace vorn {

struct Workspace;
class Host;

inline constexpr const char* kEqChoiceBox = "EQChoice";
inline constexpr const char* kWidthBox = "MatchWidth";
inline constexpr RangeBox kWidthRange = {kWidthBox, "Width %", "the width", 0, 200, 100};

// The choices of the chooser box, in its order: "match", "final".
const std::vector<std::string>& EqChoiceNames();

// The smoothing from a setting text: "1/3", "1/6", "1/12" (any 1/N with N from 3 to 12) or octaves as a
// number; nothing for other texts.
std::optional<double> SmoothingNamed(const std::string& text);

// True when the chooser says "match" (or is empty).
bool MatchChosen(Workspace& ws);

// The width in force: what the box holds when it is a number from 0 to 200, 100 for an empty box; anything
// else is refused (an error naming the range) and the box shows the width in force again.
double ReadWidthBox(Workspace& ws);

// The Match EQ at the amount and the width; nothing when "final" is chosen or a profile is missing.
std::optional<MatchEq> MatchEqAtAmount(Workspace& ws);

// The same from another profile of the mix (the preview's, measured after its band compressors); nothing
// when the Match EQ is not chosen or the source carries no profile.
std::optional<MatchEq> MatchEqAtAmountFor(Workspace& ws, const TonalProfile& mix);

// The Match EQ at the width and `amount` (a factor) whichever EQ is chosen, for the charts, the report and
// the JSON output; nothing without both profiles.
std::optional<MatchEq> MatchEqOfProfiles(Workspace& ws, double amount = 1);

// The Match EQ at the amount and width the boxes hold, read without correcting them (for views that
// only read the workspace); empty without both profiles.
MatchEq MatchEqAsShown(const Workspace& ws);

// The EQ the exports carry. `curve` is what formats of Left and Right (or one curve) take: the Match EQ's
// Mid on both sides when it applies, else the EQ Final at the amount. `mid` and `side` (on curve.freqHz)
// are the Match EQ's Mid and Side, the Side at the width; with the EQ Final both are its Mono curve (the
// same EQ on Left and Right filters Mid and Side alike).
struct AdviceEq {
    EqCurve curve;
    std::vector<double> mid;
    std::vector<double> side;
    bool match = false;  // the Match EQ applies: the Side carries a correction of its own
};

// The advice's EQ at the amount and width; nothing when no EQ Final is loaded.
std::optional<AdviceEq> AdviceEqCurves(Workspace& ws);

// "" when the Match EQ applies or the EQ Final is chosen; else why the EQ Final stands in:
// "The EQ Final is used: the source carries no tonal profile (re-import for the measured match)."
std::string MatchFallbackNote(Workspace& ws);

// Reads the settings and the two boxes from "VORNextra.ini" (defaults where it has none).
void LoadMatchSettings(Workspace& ws);

// The chooser or the Width box changed: keep it in "VORNextra.ini" and redraw what follows from it.
void MatchBoxesChanged(Workspace& ws, Host& host);

}  // namespace vorn
