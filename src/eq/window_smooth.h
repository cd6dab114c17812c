#pragma once
// The window average shared by the EQ Final, the Multi columns, the preset curve and the band gains.
//
// Every row k of the spectrum table is replaced by the mean of a value column over the rows whose
// frequencies lie in a window around the row's own frequency f: lo = f - f/Q .. hi = f + f/Q (a single
// row when Q is exactly 20000). The window's lower row is the row with the smallest distance lo - g that
// is above -0.001 Hz and below 22050 Hz (g the row's frequency; the lower row wins a tie), the upper row
// the same for hi. When no row qualifies, the bound of the previous row stays; both bounds start at 0
// for each pass.
//
// The frequencies are read once per pass; when rows 1..1000 rise (as they always do for the analysis
// axis) the bounds are found by binary search, otherwise by scanning, with identical results.

#include <array>

#include "core/spectrum_table.h"

namespace vorn {

// The frequencies of one column, rows 0..1001, and the bound search over them.
class RowSearch {
  public:
    RowSearch(const SpectrumTable& table, int frequencyColumn);

    double Frequency(int row) const { return hz_[static_cast<size_t>(row)]; }

    // The row in first..last (within 0..1001) with the smallest distance limit - g above -0.001 and below
    // 22050, the lower row on equal distances; -1 when no row qualifies.
    int NearestAtOrBelow(double limit, int first, int last) const;

  private:
    int SearchRising(double limit, int first, int last, double* distance) const;
    int SearchScanning(double limit, int first, int last, double* distance) const;

    std::array<double, 1002> hz_{};
    bool rising_ = true;  // rows 1..1000 never fall
};

// The lower and upper rows of a window, carried from one row (or band) to the next.
struct WindowBounds {
    int lower = 0;
    int upper = 0;
};

// The window rows of `frequency` for row k; a bound that finds no row keeps its value in `bounds`.
void FindWindowRows(const RowSearch& search, int k, double q, WindowBounds& bounds);

// One smoothing pass over rows 1..1000: for each row, the Left and Right cells of `targetColumn` get
// the mean of `valueColumn` over the window rows (short number text); a window of one row, or an empty
// one, copies the row's own text. `afterRow(k)` runs after each row (frequency copies, progress).
template <typename AfterRow>
void WindowSmoothPass(SpectrumTable& table, int frequencyColumn, int valueColumn, int targetColumn, double q,
                      AfterRow&& afterRow);

// The mean of rows lower..upper (each once) of one record of a column, summed from the lower row up.
double WindowMean(const SpectrumTable& table, int channel, int column, int lower, int upper);

void SmoothRow(SpectrumTable& table, int k, const WindowBounds& bounds, int valueColumn, int targetColumn);

template <typename AfterRow>
void WindowSmoothPass(SpectrumTable& table, int frequencyColumn, int valueColumn, int targetColumn, double q,
                      AfterRow&& afterRow) {
    const RowSearch search(table, frequencyColumn);
    WindowBounds bounds;
    for (int k = 1; k <= 1000; ++k) {
        FindWindowRows(search, k, q, bounds);
        SmoothRow(table, k, bounds, valueColumn, targetColumn);
        afterRow(k);
    }
}

}  // namespace vorn
