/*
 * Finds the rows of a frequency window and averages a table column over them. RowSearch takes a
 * copy of the frequencies, FindWindowRows turns a row and Q into two bounds, and SmoothRow writes
 * the mean for both channels. Bounds live in the caller's WindowBounds and carry over from row to
 * row, so a pass must visit the rows in order with one such object.
 */
#include "eq/window_smooth.h"

#include <algorithm>

namespace vorn {
namespace {

// Lets a row lying a hair above the limit still count, so rounding in f - f / q does not lose it:
// limit 99.9995 and row 100 give -0.0005, which qualifies.
constexpr double kTolerance = -0.001;
constexpr double kFarthest = 22050;

bool Qualifies(double distance) {
    return distance > kTolerance && distance < kFarthest;
}

// Keeps the candidate with the smaller distance; candidates arrive in rising row order, so an equal
// distance keeps the lower row.
void Consider(int row, double distance, int* bestRow, double* bestDistance) {
    if (row >= 0 && distance > kTolerance && distance < *bestDistance) {
        *bestDistance = distance;
        *bestRow = row;
    }
}

}  // namespace

RowSearch::RowSearch(const SpectrumTable& table, int frequencyColumn) {
    for (int row = 0; row <= 1001; ++row)
        hz_[static_cast<size_t>(row)] = table.Value(row, kFrequency, frequencyColumn);
    // Rows 0 and 1001 are left out of this test, which is why NearestAtOrBelow looks at them
    // separately.
    for (int row = 1; row < 1000 && rising_; ++row)
        rising_ = hz_[static_cast<size_t>(row)] <= hz_[static_cast<size_t>(row + 1)];
}

int RowSearch::NearestAtOrBelow(double limit, int first, int last) const {
    first = std::max(first, 0);
    last = std::min(last, 1001);
    int bestRow = -1;
    double bestDistance = kFarthest;
    // Row 0, the middle rows and row 1001 are offered in this order so that equal distances go to
    // the lower row.
    if (first == 0 && last >= 0) Consider(0, limit - Frequency(0), &bestRow, &bestDistance);
    const int from = std::max(first, 1);
    const int to = std::min(last, 1000);
    if (from <= to) {
        double distance = 0;
        const int row =
            rising_ ? SearchRising(limit, from, to, &distance) : SearchScanning(limit, from, to, &distance);
        Consider(row, distance, &bestRow, &bestDistance);
    }
    if (last == 1001) Consider(1001, limit - Frequency(1001), &bestRow, &bestDistance);
    return bestRow;
}

// With rising frequencies the distance falls with the row, so the qualifying rows are one run and the
// smallest distance is at its top; equal distances below it belong to equal frequencies.
int RowSearch::SearchRising(double limit, int first, int last, double* distance) const {
    const auto begin = hz_.begin() + first;
    const auto end = hz_.begin() + last + 1;
    const auto past = std::partition_point(begin, end, [limit](double g) { return limit - g > kTolerance; });
    if (past == begin) return -1;
    // The top row of the run is the closest, so if it is too far away the rows below it are too.
    // With 10, 10 and 20 Hz in rows 1..3 and limit 15, the search lands on row 2 and steps down to
    // row 1.
    int row = static_cast<int>(past - hz_.begin()) - 1;
    *distance = limit - Frequency(row);
    if (!Qualifies(*distance)) return -1;
    while (row > first && limit - Frequency(row - 1) == *distance) --row;
    return row;
}

int RowSearch::SearchScanning(double limit, int first, int last, double* distance) const {
    int bestRow = -1;
    double bestDistance = kFarthest;
    for (int row = first; row <= last; ++row) Consider(row, limit - Frequency(row), &bestRow, &bestDistance);
    *distance = bestDistance;
    return bestRow;
}

void FindWindowRows(const RowSearch& search, int k, double q, WindowBounds& bounds) {
    const double f = search.Frequency(k);
    double lo = f;
    double hi = f;
    // Here lo = hi = f, which narrows the window to a single row.
    if (q != 20000) {
        lo = f - f / q;
        hi = f + f / q;
    }
    const int lower = search.NearestAtOrBelow(lo, 0, k + 1);
    const int upper = search.NearestAtOrBelow(hi, k - 1, 1001);
    if (lower >= 0) bounds.lower = lower;
    if (upper >= 0) bounds.upper = upper;
}

// Needs lower <= upper, because upper = lower - 1 would divide by zero; the callers test this
// first.
double WindowMean(const SpectrumTable& table, int channel, int column, int lower, int upper) {
    double sum = 0;
    for (int row = lower; row <= upper; ++row) sum += table.Value(row, channel, column);
    return sum / (upper - lower + 1);
}

// The two columns must differ in a pass, or later rows would average values already smoothed.
void SmoothRow(SpectrumTable& table, int k, const WindowBounds& bounds, int valueColumn, int targetColumn) {
    for (int channel : {kLeft, kRight}) {
        if (bounds.lower < bounds.upper)
            table.SetNumber(k, channel, targetColumn,
                            WindowMean(table, channel, valueColumn, bounds.lower, bounds.upper));
        else
            table.Cell(k, channel, targetColumn) = table.Cell(k, channel, valueColumn);
    }
}

}  // namespace vorn
