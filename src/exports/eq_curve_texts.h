#pragma once
// The advice's EQ as text for other programs: a CSV table, a JSON object and the one-line "GraphicEQ:"
// form of system-wide equalizers. Numbers are written with a point and a fixed count of decimals whatever
// the user's locale.

#include <string>

#include "eq/eq_final_curve.h"
#include "eq/match_eq_choice.h"

namespace vorn {

inline constexpr int kGraphicEqPoints = 127;

// "Freq,Mono,Left,Right,Mid,Side" then one line per row, two decimals.
std::string EqCurveCsv(const AdviceEq& eq);

// {"Amount": P, "Freq": [...], "Mono": [...], "Left": [...], "Right": [...], "Mid": [...], "Side": [...]},
// two decimals.
std::string EqCurveJson(const AdviceEq& eq, double amountPercent);

// The note the formats of one curve carry (in their header and the export's message) when the Match EQ
// applies: they take its Mid only.
inline constexpr const char* kNoSideNote = "the Side correction is not in this format";

// "GraphicEQ: F G; F G; ..." of the Mono curve at 127 whole frequencies spread on a logarithmic axis
// from 20 Hz to 20 kHz, gains with two decimals.
std::string EqCurveGraphicEq(const EqCurve& curve);

}  // namespace vorn
