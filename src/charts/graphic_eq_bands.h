#pragma once
// The current graphic EQ layout as the charts need it: band count, labels and gains (indexed from 1).

#include <string>
#include <vector>

namespace vorn {

struct Workspace;

struct GraphicEqBands {
    int count = 0;
    std::vector<std::string> labels;  // index 0 unused
    std::vector<double> gainLeft;     // index 0 unused
    std::vector<double> gainRight;    // index 0 unused
};

GraphicEqBands CurrentGraphicEqBands(const Workspace& ws);

}  // namespace vorn
