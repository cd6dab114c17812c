#pragma once
// The EQ Final: the EQ suggestion smoothed with the Q of `QFinal` into a curve a parametric equalizer can
// follow, the Multi columns (EQ Final minus suggestion, smoothed again with the Q of `Qmulti`) and, at the
// end, the preset curve of the current graphic EQ layout.

#include <string>

namespace vorn {

struct Workspace;
class Host;

// Does nothing until an EQ suggestion exists (`Chart8label` no longer "EQ Suggestion not Loaded").
void CalcEqFinal(Workspace& ws, Host& host);

// Multi smoothing with `Qmulti`; uses the Buffer columns as scratch. Called by CalcEqFinal.
void RecalcMulti(Workspace& ws, Host& host);

// Val of the box's text limited to 0.1..20000; a limited value is written back as short number text.
double ReadQBox(Workspace& ws, const std::string& box);

// Copies row 1 into row 0 and row 1000 into row 1001 of the Frequency, Left and Right EQS cells.
void CopyEqsEdgeRows(Workspace& ws);

}  // namespace vorn
