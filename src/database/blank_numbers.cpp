/*
 * Cuts a line at single blanks and converts each part strictly, so one bad part rejects the line.
 */
#include "database/blank_numbers.h"

#include <cmath>
#include <optional>

#include "core/number_text.h"

namespace vorn {

bool ReadNumbersAtBlanks(const std::string& line, double* figures, std::size_t count) {
    size_t start = 0;
    for (size_t i = 0; i < count; ++i) {
        const size_t blank = line.find(' ', start);
        const bool last = i + 1 == count;
        // Only the last number may lack a blank after it: with a count of 2, "1" and "1 2 " both
        // fail.
        if (last != (blank == std::string::npos)) return false;
        const std::string part = line.substr(start, last ? std::string::npos : blank - start);
        const std::optional<double> number = part.empty() ? std::nullopt : StrictNumber(part);
        if (!number || !std::isfinite(*number)) return false;
        figures[i] = *number;
        start = blank + 1;
    }
    return true;
}

}  // namespace vorn
