#pragma once
// The signals table: a time line of rows 0..1002 with four signal records (RMS Left, RMS Right,
// BB Left, BB Right) of four columns (Buffer, Source, Ref, Multi). Rows 1..1000 are time positions;
// rows 0 and 1001 are edge copies; row 1002 is never used. All values are dB.

#include "core/cell_table.h"

namespace vorn {

enum SignalRecord : int { kRmsLeft = 0, kRmsRight = 1, kBbLeft = 2, kBbRight = 3 };
enum SignalColumn : int { kSignalBuffer = 0, kSignalSource = 1, kSignalRef = 2, kSignalMulti = 3 };

class SignalsTable : public CellTable<1003, 4, 4> {
  public:
    static constexpr int kSignals = kRecords;

    // Copies all four signal records of column `from` into column `to` over rows first..last.
    void CopyColumn(int from, int to, int first, int last) {
        CopyRecords(0, kSignals - 1, from, to, first, last);
    }
};

}  // namespace vorn
