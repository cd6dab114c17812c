#pragma once
// Small helpers for the result grids: every cell they write is centred, and every figure handed on is
// read back from the two-decimal text a cell shows.

#include <string>

#include "core/grid.h"
#include "core/number_text.h"

namespace vorn {

// Writes `text` into the cell and centres it (cell alignment 4).
inline void WriteCentered(Grid& grid, int row, int col, std::string text) {
    GridCell& cell = grid.At(row, col);
    cell.text = std::move(text);
    cell.align = CellAlign::kCenter;
}

// The cell's text read with the leading-number reading (empty or non-numeric text gives 0).
inline double CellNumber(const Grid& grid, int row, int col) {
    return Val(grid.Text(row, col));
}

}  // namespace vorn
