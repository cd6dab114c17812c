#pragma once
// The refresh pipeline that redraws every chart and refreshes the grids that depend on the same data.

#include <string>

namespace vorn {

struct Workspace;
class Host;

void RefreshCharts(Workspace& ws, Host& host);

// The band layout as one text: the count, then each band's frequency and label.
std::string BandLayoutSignature(const Workspace& ws);

// Fills FreqTable and the Frequency texts of Buffer, Source, Ref, EQS, EQF and Multi for rows 1..1000.
void InitScales(Workspace& ws, Host& host);

}  // namespace vorn
