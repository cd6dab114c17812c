#pragma once
// The level deviation commands of the Spectrum tab: move the source or reference levels by the mean
// deviation ("RMS Source", "RMS Reference") or by the offset typed in `Addsubstract1` ("Recalc Source",
// "Recalc Reference", limited to +-50 dB), and change the sign of that offset ("+/--"). The four
// corrections need an EQ Final and end by recomputing the suggestion, the EQ Final and the charts.

namespace vorn {

struct Workspace;
class Host;

void RMSsource1_Click(Workspace& ws, Host& host);
void RMSref1_Click(Workspace& ws, Host& host);
void CalcSource1a_Click(Workspace& ws, Host& host);
void CalcReference1a_Click(Workspace& ws, Host& host);
// A box that does not hold a number is left unchanged.
void Plusmin1_Click(Workspace& ws, Host& host);

// RecalcEqSuggestion, CalcEqFinal and RefreshCharts with repaints between them.
void RecomputeComparison(Workspace& ws, Host& host);

}  // namespace vorn
