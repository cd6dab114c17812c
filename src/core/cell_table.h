#pragma once
// A table of rows 0..kRows - 1, each holding kRecords records of kColumns cells: the shape the spectrum
// and signals tables share. Its cells live in one large block (see core/huge_page_memory.h).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/huge_page_memory.h"
#include "core/table_cell.h"

namespace vorn {

template <int Rows, int Records, int Columns>
class CellTable {
  public:
    static constexpr int kRows = Rows;
    static constexpr int kRecords = Records;
    static constexpr int kColumns = Columns;

    CellTable() : cells_(static_cast<size_t>(Rows * Records * Columns)) {}

    TableCell& Cell(int row, int record, int column) { return cells_[Index(row, record, column)]; }
    const TableCell& Cell(int row, int record, int column) const {
        return cells_[Index(row, record, column)];
    }

    double Value(int row, int record, int column) const { return Cell(row, record, column).Value(); }
    const std::string& Text(int row, int record, int column) const {
        return Cell(row, record, column).Text();
    }
    void SetNumber(int row, int record, int column, double value) {
        Cell(row, record, column).SetNumber(value);
    }
    void SetText(int row, int record, int column, std::string_view text) {
        Cell(row, record, column).SetText(text);
    }

  protected:
    // Copies records firstRecord..lastRecord of column `from` into column `to` over rows first..last.
    void CopyRecords(int firstRecord, int lastRecord, int from, int to, int first, int last) {
        for (int row = first; row <= last; ++row)
            for (int record = firstRecord; record <= lastRecord; ++record)
                Cell(row, record, to) = Cell(row, record, from);
    }

  private:
    static size_t Index(int row, int record, int column) {
        return static_cast<size_t>((row * Records + record) * Columns + column);
    }
    std::vector<TableCell, LargeTableAllocator<TableCell>> cells_;
};

}  // namespace vorn
