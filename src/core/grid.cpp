/*
 * Stores the grid's cells row by row in one flat vector, at index row * columns + column, and
 * guards every access against positions outside the current size.
 */
#include "core/grid.h"

namespace vorn {

void Grid::Resize(int rows, int cols) {
    if (rows < 0) rows = 0;
    if (cols < 0) cols = 0;
    if (rows == rows_ && cols == cols_) return;  // every cell would stay as it is
    std::vector<GridCell, LargeTableAllocator<GridCell>> cells(static_cast<size_t>(rows) *
                                                               static_cast<size_t>(cols));
    // A new column count shifts the indexes, so cells are moved one by one: going from 3 to 4
    // columns, cell (1, 0) moves from index 3 to 4. The old rows_ and cols_ must stay unchanged
    // until this is done.
    for (int r = 0; r < rows && r < rows_; ++r)
        for (int c = 0; c < cols && c < cols_; ++c)
            cells[static_cast<size_t>(r * cols + c)] = std::move(cells_[static_cast<size_t>(r * cols_ + c)]);
    cells_ = std::move(cells);
    rows_ = rows;
    cols_ = cols;
    widths_.resize(static_cast<size_t>(cols), 0);
}

GridCell& Grid::At(int row, int col) {
    if (row < 0 || col < 0 || row >= rows_ || col >= cols_) {
        // Resetting the spare cell on each call keeps an earlier stray write from being read back.
        outside_ = GridCell{};
        return outside_;
    }
    return cells_[static_cast<size_t>(row * cols_ + col)];
}

const GridCell& Grid::At(int row, int col) const {
    static const GridCell kEmpty{};
    if (row < 0 || col < 0 || row >= rows_ || col >= cols_) return kEmpty;
    return cells_[static_cast<size_t>(row * cols_ + col)];
}

int Grid::ColWidth(int col) const {
    if (col < 0 || col >= cols_) return 0;
    return widths_[static_cast<size_t>(col)];
}

void Grid::SetColWidth(int col, int twips) {
    if (col < 0 || col >= cols_) return;
    widths_[static_cast<size_t>(col)] = twips;
}

}  // namespace vorn
