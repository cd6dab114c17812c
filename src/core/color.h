#pragma once
#include <cstdint>

namespace vorn {

// A colour as 0xRRGGBB. kDefaultColor means "the control's own default colour".
using Rgb = std::uint32_t;
inline constexpr Rgb kDefaultColor = 0xFFFFFFFFu;
inline constexpr Rgb MakeRgb(int r, int g, int b) {
    return (static_cast<Rgb>(r & 255) << 16) | (static_cast<Rgb>(g & 255) << 8) | static_cast<Rgb>(b & 255);
}
// The window's button-face colour, the background of every chart.
inline constexpr Rgb kButtonFace = MakeRgb(240, 240, 240);

}  // namespace vorn
