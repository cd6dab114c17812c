#pragma once
// Number texts: every text the tables, grids, charts and files show is made here, and every number read
// back from a text is read here. The decimal separator is always "." and there is no thousands separator.

#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// C's %.15G with the zero before the point dropped and one leading blank for zero and positive values:
// 5 -> " 5", 0.5 -> " .5", -0.5 -> "-.5", 1e-5 -> " 1E-05". Negative zero is written as " 0".
std::string SignedPlainText(double value);

// SignedPlainText without the leading blank of non-negative numbers: 44100 -> "44100".
std::string PlainText(double value);

// The value's decimal form at 15 significant digits, rounded to `decimals` places, halves away from
// zero (1.005 -> 1.01, -12.345 -> -12.35). A result of zero is +0. Non-finite values pass unchanged.
double RoundToDecimals(double value, int decimals);

// Rounded to two decimals, then written as signed plain text: 0 -> " 0", 0.004 -> " 0", 12.3 -> " 12.3".
std::string ShortNumberText(double value);

// Pattern texts: "##.00" (0 -> ".00", -0.5 -> "-.50", 20000 -> "20000.00"), "00.##" (at least two
// integer digits, at most two decimals, no point without decimals), "##00" (whole number, at least two
// digits) and "00000" (whole number, five digits). Halves round away from zero. Other patterns give "".
std::string PatternText(double value, std::string_view pattern);

// Fixed-point text for files other programs read: a leading zero, a point, exactly `decimals` places,
// halves away from zero as RoundToDecimals, no negative zero: 0.5 -> "0.50", -0.001 -> "0.00".
std::string FixedText(double value, int decimals);

// The leading-number reading: blanks anywhere are ignored; an optional sign, digits, an optional point
// with digits and an optional exponent are taken from the start; reading stops at the first character
// that cannot continue the number. No number gives 0; a number outside the double range gives 0; -0 gives 0.
double Val(std::string_view text);

// The strict reading: the whole text (blanks around it allowed) must be one finite number.
std::optional<double> StrictNumber(std::string_view text);

// Whole-number rules: nearest with halves to the even neighbour (2.5 -> 2, -99.99 -> -100), and the
// integer part towards minus infinity (-2.3 -> -3). Results are clamped to the range of long long;
// NaN gives 0.
long long RoundHalfEven(double value);
long long FloorToWhole(double value);

}  // namespace vorn
