#pragma once
// Helpers of the signals chart.

namespace vorn {

struct Workspace;
class Host;
class SignalsTable;

// 0.7205 x the mean over rows 1..1000 of one signal of one column: where the chart puts a mean-level line.
double ScaledRmsMean(const SignalsTable& table, int signal, int column);

// The loudness figures (MSFlexGrid5, MSFlexGrid9) that the signals display runs between its curves and
// its mean lines.
void CalcLoudnessFiguresForChart(Workspace& ws, Host& host);

}  // namespace vorn
