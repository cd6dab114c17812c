#pragma once
// An analyzer file's two parts: the 7024 lines up to its end line "END!", and the optional blocks after
// it (the loudness figures an import measures), so that the fixed part can be compared byte for byte.

#include <string>

namespace vorn::testing {

// The content up to and including the end line that follows the signals.
inline std::string FixedPart(const std::string& content) {
    const size_t signals = content.find("\r\nSIGNALS!\r\n");
    const size_t end =
        signals == std::string::npos ? std::string::npos : content.find("\r\nEND!\r\n", signals);
    return end == std::string::npos ? content : content.substr(0, end + 8);
}

// What follows the fixed part ("" when nothing does).
inline std::string BlocksAfterEnd(const std::string& content) {
    return content.substr(FixedPart(content).size());
}

}  // namespace vorn::testing
