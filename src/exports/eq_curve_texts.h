#pragma once
// The EQ Final as text for other programs: a CSV table, a JSON object and the one-line "GraphicEQ:" form
// of system-wide equalizers. Numbers are written with a point and a fixed count of decimals whatever
// the user's locale.

#include <string>

#include "eq/eq_final_curve.h"

namespace vorn {

inline constexpr int kGraphicEqPoints = 127;

// "Freq,Mono,Left,Right" then one line per row, two decimals.
std::string EqCurveCsv(const EqCurve& curve);

// {"Amount": P, "Freq": [...], "Mono": [...], "Left": [...], "Right": [...]}, two decimals.
std::string EqCurveJson(const EqCurve& curve, double amountPercent);

// "GraphicEQ: F G; F G; ..." of the Mono curve at 127 whole frequencies spread on a logarithmic axis
// from 20 Hz to 20 kHz, gains with two decimals.
std::string EqCurveGraphicEq(const EqCurve& curve);

}  // namespace vorn
