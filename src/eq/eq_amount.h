#pragma once
// The "Amount %" box `EQAmount` of the EQ Suggestion tab: how much of the EQ Final is applied wherever it
// is used after the curve itself (graphic EQ band gains, the Firium preset, the EQ exports, the rendered
// preview). 100 applies the curve as it stands, 0 applies nothing, negative values turn it around.
// The window keeps the value in "VORNextra.ini"; the command line starts from 100 unless told otherwise.

#include <string>

#include "core/range_box.h"

namespace vorn {

struct Workspace;
class Host;

inline constexpr const char* kAmountBox = "EQAmount";
inline constexpr double kMinAmount = -100;
inline constexpr double kMaxAmount = 200;
inline constexpr RangeBox kAmountRange = {kAmountBox, "Amount %", "the amount", kMinAmount, kMaxAmount, 100};

// The amount in force: what the box holds when it is a number from -100 to 200, 100 for an empty box;
// anything else is refused (an error naming the range) and the box shows the amount in force again.
double ReadAmountBox(Workspace& ws);

// The factor the EQ Final is multiplied by: ReadAmountBox / 100.
double AmountFactor(Workspace& ws);

// Multiplies the band gains 1..bands of the graphic EQ by the amount (nothing to do at 100).
void ApplyAmountToBandGains(Workspace& ws, int bands);

// Sets the box from "VORNextra.ini" (100 when the file has no amount).
void LoadAmountSetting(Workspace& ws);

// The box's edit ended: limit it, keep it in "VORNextra.ini" and redraw what follows from it.
void AmountBoxChanged(Workspace& ws, Host& host);

}  // namespace vorn
