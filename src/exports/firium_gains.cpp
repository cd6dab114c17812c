/*
 * Averages the EQ Final of the table rows around each band's frequency, separately for left and
 * right.
 */
#include "exports/firium_gains.h"

#include "core/spectrum_table.h"

namespace vorn {
namespace {

// A band below the axis starts at row 1; a band above it ends at row 1000.
struct RowPair {
    int lower = 1;
    int upper = 1000;
};

// Relies on frequencies that rise with the row, as it stops at the first one above the limit.
RowPair RowsAround(const SpectrumTable& table, double freq) {
    RowPair rows;
    const double limit = freq + 0.1;
    for (int r = 1; r <= 1000; ++r) {
        const double f = table.Value(r, kFrequency, kEQF);
        if (f < limit) {
            rows.lower = r;
        } else if (f > limit) {
            rows.upper = r;
            break;
        }
    }
    return rows;
}

}  // namespace

void CalcFiriumGains(const SpectrumTable& table, const FiriumGains& freqs, FiriumGains& left,
                     FiriumGains& right) {
    for (int b = 0; b < kFiriumBands; ++b) {
        const RowPair rows = RowsAround(table, freqs[b]);
        double sumL = 0, sumR = 0;
        for (int r = rows.lower; r <= rows.upper; ++r) {
            sumL += table.Value(r, kLeft, kEQF);
            sumR += table.Value(r, kRight, kEQF);
        }
        // At least 1, because a band beyond either end uses one row alone. With rows at 95 and 105
        // Hz holding +2 and +4 dB, a band at 100 Hz gets 6 / 2 = +3 dB.
        const int n = rows.upper - rows.lower + 1;
        left[b] = sumL / n;
        right[b] = sumR / n;
    }
}

}  // namespace vorn
