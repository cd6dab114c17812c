#pragma once
// The mappings every chart shares: table row to horizontal position, dB value to vertical position, the
// largest absolute value of table columns, and the tick step chosen from a chart's dB span.

#include <initializer_list>
#include <utility>

namespace vorn {

class SpectrumTable;
class SignalsTable;

// x(n) = Int(n / 1000 * W), computed in single precision; n is a table row 1..1000, W the inner width.
double RowX(int row, double width);

// row(x) = Int(x / W * 1001): the table row under horizontal position x (the frequency grid's form).
int GridRow(double x, double width);

// Spectrum and signals charts: 0 dB on the top edge, -S on the bottom edge.
double DepthY(double value, double height, double scale);

// Bipolar charts: +S on the top edge, 0 in the middle, -S on the bottom edge.
double BipolarY(double value, double height, double scale);

// Largest absolute value (read with Val) over rows 1..1000 of the listed (channel, column) cells of the
// spectrum table, starting from `start`.
double MaxAbsSpectrum(const SpectrumTable& table, std::initializer_list<std::pair<int, int>> cells,
                      double start = 0);

// The same over rows 1..1000 of all four signals of one signals-table column.
double MaxAbsSignals(const SignalsTable& table, int column, double start = 0);

// The tick step of the EQ charts for the span d = 2 x label scale: 1 below 10.1, 2 below 20.1, ..., 6 below
// 60.1 (with `boundShift` 0.1; the EQ Final chart and the multiband chart use 0). A span of 60 dB or more
// beyond the table continues it (7 up to 70, 8 up to 80, ...), so the step is always positive.
double TickStepForSpan(double span, double boundShift);

}  // namespace vorn
