#pragma once
// State of the batch runner that is not a window control. Part of the Workspace.

#include <map>
#include <string>

#include "eq/reference_range.h"

namespace vorn {

struct BatchState {
    double batchPasses = 0;  // BatchPasses: analyzer files added by the running average batch
    double totalWeight = 0;  // the sum of the weights of those files
    SpectrumSpread spread;   // their lowest and highest spectrum values
    // The weights given to analyzer files for the average batch, by path; a file not named weighs 1.
    std::map<std::string, double> averageWeights;
};

}  // namespace vorn
