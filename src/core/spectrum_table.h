#pragma once
// The spectrum table: rows 0..1002, four channel records per row, eight columns per record.
// Rows 1..1000 are the analysis rows (row n belongs to FreqTable entry n); rows 0 and 1001 are edge rows;
// row 1002 and the Spare record are never used.

#include "core/cell_table.h"

namespace vorn {

enum SpectrumChannel : int { kFrequency = 0, kLeft = 1, kRight = 2, kSpare = 3 };
enum SpectrumColumn : int {
    kBuffer = 0,
    kSource = 1,
    kRef = 2,
    kEQS = 3,
    kEQF = 4,
    kPreset = 5,
    kMulti = 6,
    kInit = 7,
};

class SpectrumTable : public CellTable<1003, 4, 8> {
  public:
    static constexpr int kChannels = kRecords;

    // Copies the Frequency, Left and Right records of column `from` into column `to` over rows
    // first..last (inclusive), texts unchanged.
    void CopyColumn(int from, int to, int first, int last) {
        CopyRecords(kFrequency, kRight, from, to, first, last);
    }
};

}  // namespace vorn
