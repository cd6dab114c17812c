/*
 * Pure calculations that turn table rows and dB values into chart positions and choose scales;
 * they keep no state and change nothing in the tables they read.
 */
#include "charts/chart_geometry.h"

#include <cmath>

#include "core/number_text.h"
#include "core/signals_table.h"
#include "core/spectrum_table.h"

namespace vorn {

// Row 500 on a width of 985 gives 492.5, floored to 492. Doing this in double could move a
// position that lies next to a whole pixel.
double RowX(int row, double width) {
    const float x = static_cast<float>(row) / 1000.0f * static_cast<float>(width);
    return std::floor(static_cast<double>(x));
}

// Not the exact inverse of RowX, and not clamped: x equal to the width gives 1001, and a negative
// x a negative row, so callers must check the range.
int GridRow(double x, double width) {
    if (width <= 0) return 0;
    return static_cast<int>(std::floor(x / width * 1001.0));
}

double DepthY(double value, double height, double scale) {
    return -value * height / scale;
}

// A value of +S gives 0, and -S gives the full height.
double BipolarY(double value, double height, double scale) {
    return height / 2.0 * (-value / scale) + height / 2.0;
}

// The result is never below `start`, so a positive start keeps a silent table from yielding a
// scale of 0.
double MaxAbsSpectrum(const SpectrumTable& table, std::initializer_list<std::pair<int, int>> cells,
                      double start) {
    double max = start;
    for (int row = 1; row <= 1000; ++row)
        for (const auto& [channel, column] : cells) {
            const double size = std::fabs(table.Value(row, channel, column));
            if (size > max) max = size;
        }
    return max;
}

double MaxAbsSignals(const SignalsTable& table, int column, double start) {
    double max = start;
    for (int row = 1; row <= 1000; ++row)
        for (int signal = 0; signal < SignalsTable::kSignals; ++signal) {
            const double size = std::fabs(table.Value(row, signal, column));
            if (size > max) max = size;
        }
    return max;
}

double TickStepForSpan(double span, double boundShift) {
    // Only NaN differs from itself; it gets step 1 instead of reaching the formula below.
    if (!(span == span)) return 1;
    for (int step = 1; step <= 1000; ++step)
        if (span < step * 10 + boundShift) return step;
    // Continues the table past step 1000: a span of 10050 with shift 0 gives 1005 + 1 = 1006.
    return std::floor((span - boundShift) / 10.0) + 1.0;
}

}  // namespace vorn
