#pragma once
// The number lines of the end blocks: numbers one blank apart, nothing before, after or between them.

#include <array>
#include <cstddef>
#include <string>

namespace vorn {

// Reads exactly `count` finite numbers at single blanks into `figures`; false for any other line.
bool ReadNumbersAtBlanks(const std::string& line, double* figures, std::size_t count);

template <std::size_t N>
bool ReadNumbersAtBlanks(const std::string& line, std::array<double, N>& figures) {
    return ReadNumbersAtBlanks(line, figures.data(), N);
}

}  // namespace vorn
