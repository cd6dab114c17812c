/*
 * Smooths four signals of the Buffer column in place, after filling their edge rows. Rows 0 and
 * 1001 take their neighbours' values before the averaging, so they hold unaveraged figures.
 */
#include "core/program_log.h"
#include "core/workspace.h"
#include "database/analyzer_file.h"

namespace vorn {

void RecalcSignals(Workspace& ws, Host& host) {
    SetStatus(ws, host, "Re-Calculating Signals");
    SignalsTable& signals = ws.signals;
    for (int signal : {kRmsLeft, kRmsRight, kBbLeft, kBbRight}) {
        signals.Cell(0, signal, kSignalBuffer) = signals.Cell(1, signal, kSignalBuffer);
        signals.Cell(1001, signal, kSignalBuffer) = signals.Cell(1000, signal, kSignalBuffer);
    }
    // Rows 1..999 become the means of their blocks of three; row 1000 keeps its value.
    for (int block = 1; block < 1000; block += 3) {
        for (int signal : {kRmsLeft, kRmsRight, kBbLeft, kBbRight}) {
            // The mean is taken from all three rows before any of them is overwritten. The last
            // block starts at 997 and covers rows 997 to 999.
            const double mean = (signals.Value(block, signal, kSignalBuffer) +
                                 signals.Value(block + 1, signal, kSignalBuffer) +
                                 signals.Value(block + 2, signal, kSignalBuffer)) /
                                3;
            for (int row = block; row < block + 3; ++row) signals.SetNumber(row, signal, kSignalBuffer, mean);
        }
    }
}

}  // namespace vorn
