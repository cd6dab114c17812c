#pragma once
// The loudness and gain figures of the source and reference time lines: the level table under the
// signals chart (MSFlexGrid5), the "Loudness, Gain" table of the Process tab (MSFlexGrid9), the three
// time-line differences and the scaled mean levels (DynamicsState).

namespace vorn {

struct Workspace;
class Host;

// Reads the Source and Ref columns of the signals table (rows 1..1000; missing values read as 0) and
// writes the two grids and ws.dynamics. Run by the signals chart between its curves and its mean-level
// lines. Sets no status text.
void CalcLoudnessFigures(Workspace& ws, Host& host);

}  // namespace vorn
