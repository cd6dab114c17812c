#include "core/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vorn {
namespace {

struct TextCase {
    double value;
    const char* expected;
};

TEST(NumberText, SignedPlainText) {
    const TextCase cases[] = {{5, " 5"},        {0.5, " .5"},   {-0.5, "-.5"},         {44100, " 44100"},
                              {-3.25, "-3.25"}, {0, " 0"},      {-0.0, " 0"},          {1e-5, " 1E-05"},
                              {12.3456, " 12.3456"}, {1.0 / 3, " .333333333333333"}, {1e20, " 1E+20"},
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
    const Case cases[] = {{0, "##.00", ".00"},          {0.5, "##.00", ".50"},         {-0.5, "##.00", "-.50"},
                          {-12.345, "##.00", "-12.35"}, {20000, "##.00", "20000.00"},  {-240, "##.00", "-240.00"},
                          {-0.001, "##.00", ".00"},     {1.005, "##.00", "1.01"},      {5.5, "00.##", "05.5"},
                          {-3.25, "00.##", "-03.25"},   {12.347, "00.##", "12.35"},    {7, "##00", "07"},
                          {99.5, "##00", "100"},        {2.5, "##00", "03"},           {-2.5, "00000", "-00003"},
                          {42, "00000", "00042"},       {123456, "00000", "123456"},   {1, "bogus", ""}};
    for (const auto& c : cases) EXPECT_EQ(PatternText(c.value, c.pattern), c.expected) << c.value << c.pattern;
}

TEST(NumberText, RoundToDecimalsUsesFifteenSignificantDigits) {
    EXPECT_EQ(RoundToDecimals(1.005, 2), 1.01);
    EXPECT_EQ(RoundToDecimals(-12.345, 2), -12.35);
    EXPECT_EQ(RoundToDecimals(2.675, 2), 2.68);
    EXPECT_EQ(RoundToDecimals(0.0049999, 2), 0.0);
    EXPECT_FALSE(std::signbit(RoundToDecimals(-0.001, 2)));
}

TEST(NumberText, LeadingNumberReading) {
    struct Case {
        const char* text;
        double expected;
    };
    const Case cases[] = {{"", 0},          {" .5", 0.5},      {".50", 0.5},      {"-.5", -0.5},
                          {"12abc", 12},    {"None", 0},       {"1 2", 12},       {" 1002 ", 1002},
                          {"-12.35", -12.35}, {"1E-05", 1e-5}, {" 1E+20", 1e20},  {"1e", 1},
                          {"3e+", 3},       {"- 4", -4},       {"+7", 7},         {"1.2.3", 1.2},
                          {"1e999", 0},     {"nan", 0},        {"-0", 0},         {"inf", 0},
                          {"\t 8\t", 8},    {"2d3", 2000},     {".", 0},          {"-", 0},
                          {"20000.00", 20000}};
    for (const auto& c : cases) EXPECT_EQ(Val(c.text), c.expected) << '"' << c.text << '"';
    EXPECT_FALSE(std::signbit(Val("-0")));
}

TEST(NumberText, StrictReadingNeedsTheWholeText) {
    EXPECT_EQ(StrictNumber("120"), 120.0);
    EXPECT_EQ(StrictNumber(" 2000 "), 2000.0);
    EXPECT_EQ(StrictNumber("-.5"), -0.5);
    EXPECT_EQ(StrictNumber("1e3"), 1000.0);
    for (const char* bad : {"", " ", "12abc", "abc", "1 2", "1e999", "nan", "1e", "."})
        EXPECT_FALSE(StrictNumber(bad).has_value()) << bad;
}

TEST(NumberText, WholeNumberRules) {
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(-99.99), -100);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(FloorToWhole(2.7), 2);
    EXPECT_EQ(FloorToWhole(-2.3), -3);
    EXPECT_EQ(RoundHalfEven(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_GT(FloorToWhole(1e300), 0);
}

}  // namespace
}  // namespace vorn
