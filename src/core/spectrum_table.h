#pragma once
// The spectrum table: rows 0..1002, four channel records per row, eight columns per record.
// Rows 1..1000 are the analysis rows (row n belongs to FreqTable entry n); rows 0 and 1001 are edge rows;
// row 1002 and the Spare record are never used.

#include <array>
#include <vector>

#include "core/huge_page_memory.h"
#include "core/table_cell.h"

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

class SpectrumTable {
  public:
    static constexpr int kRows = 1003;
    static constexpr int kChannels = 4;
    static constexpr int kColumns = 8;

    SpectrumTable() : cells_(static_cast<size_t>(kRows * kChannels * kColumns)) {}

    TableCell& Cell(int row, int channel, int column) { return cells_[Index(row, channel, column)]; }
    const TableCell& Cell(int row, int channel, int column) const {
        return cells_[Index(row, channel, column)];
    }

    double Value(int row, int channel, int column) const { return Cell(row, channel, column).Value(); }
    const std::string& Text(int row, int channel, int column) const {
        return Cell(row, channel, column).Text();
    }
    void SetNumber(int row, int channel, int column, double value) {
        Cell(row, channel, column).SetNumber(value);
    }
    void SetText(int row, int channel, int column, std::string_view text) {
        Cell(row, channel, column).SetText(text);
    }

    // Copies the Frequency, Left and Right records of column `from` into column `to` over rows
    // first..last (inclusive), texts unchanged.
    void CopyColumn(int from, int to, int first, int last) {
        for (int row = first; row <= last; ++row)
            for (int channel = kFrequency; channel <= kRight; ++channel)
                Cell(row, channel, to) = Cell(row, channel, from);
    }

  private:
    static size_t Index(int row, int channel, int column) {
        return static_cast<size_t>((row * kChannels + channel) * kColumns + column);
    }
    std::vector<TableCell, LargeTableAllocator<TableCell>> cells_;
};

}  // namespace vorn
