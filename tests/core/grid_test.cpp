// A grid keeps the cells inside its new size, whatever the order of resizes.

#include "core/grid.h"

#include <gtest/gtest.h>

#include <string>

namespace vorn {
namespace {

TEST(Grid, ResizingKeepsTheCellsInsideTheNewSize) {
    Grid grid;
    grid.Resize(3, 4);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) grid.SetText(r, c, std::to_string(r) + "," + std::to_string(c));
    grid.SetColWidth(3, 700);

    grid.Resize(3, 4);  // the same size: nothing changes
    EXPECT_EQ(grid.Text(2, 3), "2,3");
    EXPECT_EQ(grid.ColWidth(3), 700);

    grid.Resize(4, 5);  // larger: old cells kept, new ones empty
    EXPECT_EQ(grid.Text(2, 3), "2,3");
    EXPECT_EQ(grid.Text(3, 4), "");
    EXPECT_EQ(grid.ColWidth(3), 700);

    grid.Resize(2, 2);  // smaller: what lies outside is gone, also when the grid grows again
    EXPECT_EQ(grid.Text(1, 1), "1,1");
    EXPECT_EQ(grid.Text(2, 3), "") << "outside the grid reads as empty";
    grid.Resize(3, 4);
    EXPECT_EQ(grid.Text(2, 3), "");
    EXPECT_EQ(grid.Text(0, 1), "0,1");
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.Cols(), 4);
}

}  // namespace
}  // namespace vorn
