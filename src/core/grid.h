#pragma once
// A grid control as plain data: cell texts, alignment, colours, column widths (twips) and the current
// cell. Row 0 and column 0 are the fixed heading row and column where a grid has them.

#include <string>
#include <vector>

#include "core/color.h"
#include "core/huge_page_memory.h"

namespace vorn {

enum class CellAlign { kDefault, kLeft, kCenter, kRight };

struct GridCell {
    std::string text;
    CellAlign align = CellAlign::kDefault;
    Rgb foreColor = kDefaultColor;
    Rgb backColor = kDefaultColor;
};

class Grid {
  public:
    // Sets the size; cells inside the old size keep their content, new cells start empty.
    void Resize(int rows, int cols);
    int Rows() const { return rows_; }
    int Cols() const { return cols_; }

    // Cells outside the grid are ignored on write and read as empty.
    GridCell& At(int row, int col);
    const GridCell& At(int row, int col) const;
    const std::string& Text(int row, int col) const { return At(row, col).text; }
    void SetText(int row, int col, std::string text) { At(row, col).text = std::move(text); }

    int ColWidth(int col) const;  // twips; 0 when never set
    void SetColWidth(int col, int twips);

    int fixedRows = 1;
    int fixedCols = 1;
    int row = 0;  // current cell
    int col = 0;

  private:
    int rows_ = 0;
    int cols_ = 0;
    std::vector<GridCell, LargeTableAllocator<GridCell>> cells_;
    std::vector<int> widths_;
    GridCell outside_;
};

}  // namespace vorn
