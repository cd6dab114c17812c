/*
 * Formats a local date and time as fixed-width text padded with zeros, so 5 March 2024 becomes
 * "03-05-2024".
 */
#include "core/host.h"

#include <cstdio>

namespace vorn {

std::string DateText(const LocalDateTime& t) {
    char buffer[32];
    // The remainders keep each field within its width.
    std::snprintf(buffer, sizeof buffer, "%02d-%02d-%04d", t.month % 100, t.day % 100, t.year % 10000);
    return buffer;
}

std::string TimeText(const LocalDateTime& t) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", t.hour % 100, t.minute % 100, t.second % 100);
    return buffer;
}

}  // namespace vorn
