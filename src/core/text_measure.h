#pragma once
// Widths of texts estimated from their characters, so that layouts made without a font (the report's
// page plan, the placing of chart labels) are the same on every machine. The estimate is as wide as a bold
// sans-serif font (DejaVu Sans Bold) draws the text, or wider: what a layout makes room for, the plain face
// fits into too.

#include <string_view>

namespace vorn {

// The width of `text` in ems of the font's size; bytes inside a UTF-8 sequence count with its first byte.
double TextEms(std::string_view text);

}  // namespace vorn
