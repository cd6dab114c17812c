#pragma once
// The signals table: a time line of rows 0..1002 with four signal records (RMS Left, RMS Right,
// BB Left, BB Right) of four columns (Buffer, Source, Ref, Multi). Rows 1..1000 are time positions;
// rows 0 and 1001 are edge copies; row 1002 is never used. All values are dB.

#include <vector>

#include "core/huge_page_memory.h"
#include "core/table_cell.h"

namespace vorn {

enum SignalRecord : int { kRmsLeft = 0, kRmsRight = 1, kBbLeft = 2, kBbRight = 3 };
enum SignalColumn : int { kSignalBuffer = 0, kSignalSource = 1, kSignalRef = 2, kSignalMulti = 3 };

class SignalsTable {
  public:
    static constexpr int kRows = 1003;
    static constexpr int kSignals = 4;
    static constexpr int kColumns = 4;

    SignalsTable() : cells_(static_cast<size_t>(kRows * kSignals * kColumns)) {}

    TableCell& Cell(int row, int signal, int column) { return cells_[Index(row, signal, column)]; }
    const TableCell& Cell(int row, int signal, int column) const {
        return cells_[Index(row, signal, column)];
    }

    double Value(int row, int signal, int column) const { return Cell(row, signal, column).Value(); }
    const std::string& Text(int row, int signal, int column) const {
        return Cell(row, signal, column).Text();
    }
    void SetNumber(int row, int signal, int column, double value) {
        Cell(row, signal, column).SetNumber(value);
    }
    void SetText(int row, int signal, int column, std::string_view text) {
        Cell(row, signal, column).SetText(text);
    }

    // Copies all four signal records of column `from` into column `to` over rows first..last.
    void CopyColumn(int from, int to, int first, int last) {
        for (int row = first; row <= last; ++row)
            for (int signal = 0; signal < kSignals; ++signal) Cell(row, signal, to) = Cell(row, signal, from);
    }

  private:
    static size_t Index(int row, int signal, int column) {
        return static_cast<size_t>((row * kSignals + signal) * kColumns + column);
    }
    std::vector<TableCell, LargeTableAllocator<TableCell>> cells_;
};

}  // namespace vorn
