#pragma once
// The refresh pipeline that redraws every chart and refreshes the grids that depend on the same data.

namespace vorn {

struct Workspace;
class Host;

void RefreshCharts(Workspace& ws, Host& host);

// Fills FreqTable and the Frequency texts of Buffer, Source, Ref, EQS, EQF and Multi for rows 1..1000.
void InitScales(Workspace& ws, Host& host);

}  // namespace vorn
