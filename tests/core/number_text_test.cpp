/*
 * Pins how numbers become text and how text becomes numbers again, to the exact character and the
 * exact double. Tables of edge cases come first: sign place, rounding of halves, patterns, lenient
 * and strict reading. After them, slower forms built on printf act as the reference, and a large
 * set of generated values is run through both sides, which must agree. The values come from one
 * fixed seed, so with the same standard library a failing value turns up again on the next run.
 */
#include "core/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace vorn {
namespace {

struct TextCase {
    double value;
    const char* expected;
};

TEST(NumberText, SignedPlainText) {
    // The first character is the sign place, a blank from zero upward and a minus below. The zero
    // before the point is dropped, at most fifteen significant digits stay, and negative zero
    // reads like zero. Very large and very small values take the exponent form.
    const TextCase cases[] = {{5, " 5"},
                              {0.5, " .5"},
                              {-0.5, "-.5"},
                              {44100, " 44100"},
                              {-3.25, "-3.25"},
                              {0, " 0"},
                              {-0.0, " 0"},
                              {1e-5, " 1E-05"},
                              {12.3456, " 12.3456"},
                              {1.0 / 3, " .333333333333333"},
                              {1e20, " 1E+20"},
                              {-1.23456789012346, "-1.23456789012346"}};
    for (const auto& c : cases) EXPECT_EQ(SignedPlainText(c.value), c.expected) << c.value;
}

TEST(NumberText, PlainTextDropsTheBlank) {
    EXPECT_EQ(PlainText(44100), "44100");
    EXPECT_EQ(PlainText(1234.5), "1234.5");
    EXPECT_EQ(PlainText(-0.5), "-.5");
    EXPECT_EQ(PlainText(0), "0");
}

TEST(NumberText, ShortNumberTextRoundsToTwoDecimalsHalvesAwayFromZero) {
    // Rounding goes by the decimal digits, not by the stored binary value: 1.005 is held slightly
    // below 1.005, yet gives 1.01. A value that rounds to zero loses its minus, and zeros at the
    // end are dropped, so 31 / 3.4444, about 9.0001, gives 9.
    const TextCase cases[] = {{0, " 0"},
                              {0.004, " 0"},
                              {-0.004, " 0"},
                              {0.005, " .01"},
                              {0.5, " .5"},
                              {12.3, " 12.3"},
                              {-12.345, "-12.35"},
                              {12.345, " 12.35"},
                              {1.005, " 1.01"},
                              {5.2531829, " 5.25"},
                              {19999.99999999998, " 20000"},
                              {-99.995, "-100"},
                              {9.995, " 10"},
                              {100.82, " 100.82"},
                              {-407.2099, "-407.21"},
                              {1e20, " 1E+20"},
                              {31 / 3.4444, " 9"}};
    for (const auto& c : cases) EXPECT_EQ(ShortNumberText(c.value), c.expected) << c.value;
}

TEST(NumberText, PatternTexts) {
    struct Case {
        double value;
        const char* pattern;
        const char* expected;
    };
    // A 0 in the pattern is a digit that must appear, a # one that may stay away: 5.5 is "05.5"
    // with "00.##", but 0.5 is ".50" with "##.00". The places before the point are a minimum, so
    // 123456 is not cut, and the minus is not counted among them. Halves go away from zero, and an
    // unknown pattern gives an empty text.
    const Case cases[] = {
        {0, "##.00", ".00"},          {0.5, "##.00", ".50"},        {-0.5, "##.00", "-.50"},
        {-12.345, "##.00", "-12.35"}, {20000, "##.00", "20000.00"}, {-240, "##.00", "-240.00"},
        {-0.001, "##.00", ".00"},     {1.005, "##.00", "1.01"},     {5.5, "00.##", "05.5"},
        {-3.25, "00.##", "-03.25"},   {12.347, "00.##", "12.35"},   {7, "##00", "07"},
        {99.5, "##00", "100"},        {2.5, "##00", "03"},          {-2.5, "00000", "-00003"},
        {42, "00000", "00042"},       {123456, "00000", "123456"},  {1, "bogus", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(PatternText(c.value, c.pattern), c.expected) << c.value << c.pattern;
}

TEST(NumberText, RoundToDecimalsUsesFifteenSignificantDigits) {
    // These compare for equality without a tolerance: the result must be the very double that the
    // literal 1.01 stands for, not a neighbour left by multiplying and dividing.
    EXPECT_EQ(RoundToDecimals(1.005, 2), 1.01);
    EXPECT_EQ(RoundToDecimals(-12.345, 2), -12.35);
    EXPECT_EQ(RoundToDecimals(2.675, 2), 2.68);
    EXPECT_EQ(RoundToDecimals(0.0049999, 2), 0.0);
    // Negative zero compares equal to zero, so only the sign bit can show that it is gone.
    EXPECT_FALSE(std::signbit(RoundToDecimals(-0.001, 2)));
}

TEST(NumberText, LeadingNumberReading) {
    struct Case {
        const char* text;
        double expected;
    };
    // Blanks are skipped even inside a number, so "1 2" is 12 and "- 4" is -4. Reading stops at
    // the first character that does not fit and keeps what it has: "1.2.3" is 1.2, and "1e" is 1
    // because its exponent has no digits. The letter d also starts an exponent. Words such as
    // "nan" and a number too large for a double give 0.
    const Case cases[] = {
        {"", 0},          {" .5", 0.5},  {".50", 0.5},     {"-.5", -0.5},      {"12abc", 12},
        {"None", 0},      {"1 2", 12},   {" 1002 ", 1002}, {"-12.35", -12.35}, {"1E-05", 1e-5},
        {" 1E+20", 1e20}, {"1e", 1},     {"3e+", 3},       {"- 4", -4},        {"+7", 7},
        {"1.2.3", 1.2},   {"1e999", 0},  {"nan", 0},       {"-0", 0},          {"inf", 0},
        {"\t 8\t", 8},    {"2d3", 2000}, {".", 0},         {"-", 0},           {"20000.00", 20000}};
    for (const auto& c : cases) EXPECT_EQ(Val(c.text), c.expected) << '"' << c.text << '"';
    EXPECT_FALSE(std::signbit(Val("-0")));
}

TEST(NumberText, StrictReadingNeedsTheWholeText) {
    EXPECT_EQ(StrictNumber("120"), 120.0);
    EXPECT_EQ(StrictNumber(" 2000 "), 2000.0);
    EXPECT_EQ(StrictNumber("-.5"), -0.5);
    EXPECT_EQ(StrictNumber("1e3"), 1000.0);
    // The lenient reader makes 12 of "12abc" and of "1 2". Here only blanks around the number are
    // allowed, and the empty optional keeps a refused text apart from a real 0.
    for (const char* bad : {"", " ", "12abc", "abc", "1 2", "1e999", "nan", "1e", "."})
        EXPECT_FALSE(StrictNumber(bad).has_value()) << bad;
}

TEST(NumberText, WholeNumberRules) {
    // Halves go to the even neighbour here, 2.5 to 2 but 3.5 to 4, unlike the text forms, which
    // move them away from zero.
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(-99.99), -100);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(FloorToWhole(2.7), 2);
    EXPECT_EQ(FloorToWhole(-2.3), -3);
    EXPECT_EQ(RoundHalfEven(std::numeric_limits<double>::quiet_NaN()), 0);
    // 1e300 is beyond the built-in integer types. Only the sign of the result is pinned, so that a
    // huge value does not turn negative.
    EXPECT_GT(FloorToWhole(1e300), 0);
}

// The texts as printf makes them, digit by digit: the oracle for the faster forms the program uses.
std::string PrintfSignedPlainText(double value) {
    // Negative zero takes this exit too; printf would write it as "-0".
    if (value == 0.0) return " 0";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    std::string text(buffer);
    // The two prefixes exclude each other, so at most one zero is removed: "0.5" becomes ".5" and
    // "-0.5" becomes "-.5". The exponent form, such as "1E-05", matches neither.
    if (text.rfind("0.", 0) == 0) text.erase(0, 1);
    if (text.rfind("-0.", 0) == 0) text.erase(1, 1);
    if (text[0] != '-') text.insert(0, 1, ' ');
    return text;
}

// "##.00" from the 15 digits of %.14e, rounded to two places with halves away from zero.
std::string PrintfHundredthsText(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14e", value);
    std::string text(buffer);
    const bool negative = text[0] == '-';
    if (negative) text.erase(0, 1);
    const int exponent = std::atoi(text.c_str() + text.find('e') + 1);
    // Leaves out the point, so that all fifteen digits stand in a row. For 1.005 they are
    // "100500000000000" with exponent 0: three digits are kept, "100", the next one is 5, and 101
    // hundredths give "1.01".
    std::string digits = text.substr(0, 1) + text.substr(2, 14);
    // Whole hundredths as a digit string: the digits of weight 10^-2 and above, then the rounding digit.
    const int keep = exponent + 3;
    // Below 0.001 even the first digit lies under the rounding digit, so the result is zero. With
    // keep at 0, as for 0.005, nothing is kept but the first digit still rounds, which gives
    // ".01".
    if (keep < 0) return ".00";
    std::string kept = digits.substr(0, static_cast<size_t>(std::min(keep, 15)));
    // Beyond fifteen digits zeros fill the missing places. The whole hundredths must fit a long
    // long; the largest value used here, 1e15, needs 10^17.
    kept.resize(static_cast<size_t>(keep), '0');
    const bool up = keep < 15 && digits[static_cast<size_t>(keep)] >= '5';
    long long hundredths = kept.empty() ? 0 : std::stoll(kept);
    if (up) ++hundredths;
    std::string whole = hundredths >= 100 ? std::to_string(hundredths / 100) : "";
    // Adding 100 and cutting the first digit keeps the leading zero: 5 becomes 105, then "05".
    std::string fraction = std::to_string(hundredths % 100 + 100).substr(1);
    return (negative && hundredths != 0 ? "-" : "") + whole + "." + fraction;
}

// Random values of the kinds the program formats: levels in dB, whole counts, values just beside the
// halves of a hundredth (where the quick forms hand over to the exact one), huge and tiny ones.
std::vector<double> FormattedValues() {
    std::mt19937_64 random(2026);
    std::uniform_real_distribution<double> level(-150, 30), wide(-2e6, 2e6), unit(0, 1);
    std::vector<double> values = {0.125,      -0.125, 2.675, 1.005,    999999.995, 1e6,   -1e6,
                                  123456.785, 5e-324, 1e-7,  1e15 - 1, 1e15,       -1e15, 123456789012345.6,
                                  4.35,       0.285};
    for (int i = 0; i < 50'000; ++i) {
        values.push_back(level(random));
        values.push_back(wide(random));
        values.push_back(std::floor(wide(random) * 1e4));
        const double half = std::floor(level(random) * 100) / 100 + 0.005;
        // The direct neighbour of the half, above it for odd i and below it for even i, where
        // rounding is easiest to get wrong.
        values.push_back(std::nextafter(half, i % 2 ? 1e9 : -1e9));
        values.push_back(half);
        values.push_back(std::ldexp(unit(random), static_cast<int>(random() % 140) - 100));  // below 2^40
    }
    return values;
}

TEST(NumberText, QuickFormsGiveThePrintfTexts) {
    for (double v : FormattedValues()) {
        ASSERT_EQ(SignedPlainText(v), PrintfSignedPlainText(v)) << v;
        ASSERT_EQ(PatternText(v, "##.00"), PrintfHundredthsText(v)) << v;
        // The short form is the hundredths text read as a number and written again, which drops
        // the closing zeros: "5.50" becomes " 5.5".
        ASSERT_EQ(ShortNumberText(v),
                  PrintfSignedPlainText(std::strtod(PrintfHundredthsText(v).c_str(), nullptr)))
            << v;
        ASSERT_EQ(RoundToDecimals(v, 2), std::strtod(PrintfHundredthsText(v).c_str(), nullptr) + 0.0) << v;
        // Reads the program's own kinds of text back and compares with strtod, which also skips
        // the leading blank.
        for (const std::string& text : {PrintfSignedPlainText(v), PrintfHundredthsText(v)})
            ASSERT_EQ(Val(text), std::strtod(text.c_str(), nullptr) + 0.0) << '"' << text << '"';
    }
    // Plain decimals at the edges of the quick reading: 15 and 16 digits, leading zeros, a bare point.
    for (const char* text :
         {"999999999999999", "9999999999999999", "123456789012345678901234567890", "-.000000000000001",
          "0000000000000001.5", "123456789.012345", "-0.0", "12.", " 7", "1234567890123456.7"})
        EXPECT_EQ(Val(text), std::strtod(text, nullptr) + 0.0) << text;
}

}  // namespace
}  // namespace vorn
