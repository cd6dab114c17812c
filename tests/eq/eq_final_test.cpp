/*
 * Checks how CalcEqFinal turns the equalizer suggestion into the final curve and the multiband
 * curve. A row of the final curve is the mean of the suggestion over a band of frequencies around
 * it, which gets wider as the Q in QFinal gets smaller. The multiband curve is final minus
 * suggestion, smoothed again with the Q in Qmulti. The set-up leaves a finished suggestion in the
 * workspace, so a test sets its Q boxes and then calculates.
 */
#include "eq/eq_final.h"

#include <gtest/gtest.h>

#include "comparison_fixture.h"
#include "core/number_text.h"
#include "eq/eq_suggestion.h"

namespace vorn {
namespace {

class EqFinalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::FillAxis(ws, host);
        ws.ui.Text("QFinal") = " 9";
        // Turns off the correction that would move the source levels by the mean difference.
        ws.ui.Value("AutoDiviation") = 0;
        // The reference takes its shape from another row, for example row 30 at row 10, so the
        // suggestion varies from row to row and smoothing has a visible effect.
        testing::PutComparison(
            ws, [](int row, int channel) { return testing::Shaped(row, channel, 0); },
            [](int row, int channel) { return testing::Shaped(row * 3 % 1000, channel, 2); });
        RecalcEqSuggestion(ws, host);
    }
    Workspace ws;
    testing::FakeHost host;
};

TEST_F(EqFinalTest, NothingHappensWithoutASuggestion) {
    Workspace fresh;
    CalcEqFinal(fresh, host);
    EXPECT_EQ(fresh.ui.Text("Chart7label"), "EQ Final not Loaded");
    EXPECT_EQ(fresh.spectrum.Text(500, kLeft, kEQF), "");
}

// The band reaches a frequency divided by Q to either side, at most 1 Hz at 20000 Hz, so a row
// averages just itself. Final and suggestion are then equal and their difference is 0.
TEST_F(EqFinalTest, QOf20000KeepsEverySuggestionRow) {
    ws.ui.Text("QFinal") = "20000";
    CalcEqFinal(ws, host);
    EXPECT_EQ(ws.ui.Text("Chart7label"), "EQ Final : Parametric Equalizer");
    for (int row = 1; row <= 1000; ++row) {
        ASSERT_EQ(ws.spectrum.Text(row, kLeft, kEQF), ws.spectrum.Text(row, kLeft, kEQS));
        ASSERT_EQ(ws.spectrum.Text(row, kRight, kEQF), ws.spectrum.Text(row, kRight, kEQS));
        ASSERT_EQ(ws.spectrum.Text(row, kFrequency, kEQF), ws.spectrum.Text(row, kFrequency, kEQS));
        ASSERT_EQ(ws.spectrum.Text(row, kLeft, kMulti), " 0");
    }
}

// Q is held between .1 and 20000, and text without a number counts as 0. A value inside the limits
// keeps its typed form: "0.1" stays, while "0" is replaced by " .1".
TEST_F(EqFinalTest, QBoxesAreLimitedAndShowTheLimit) {
    struct Case {
        const char* typed;
        const char* shown;
    };
    for (const Case& c : {Case{"0", " .1"}, Case{"", " .1"}, Case{"abc", " .1"}, Case{"25000", " 20000"},
                          Case{" 9", " 9"}, Case{"0.1", "0.1"}}) {
        ws.ui.Text("QFinal") = c.typed;
        ws.ui.Text("Qmulti") = c.typed;
        CalcEqFinal(ws, host);
        EXPECT_EQ(ws.ui.Text("QFinal"), c.shown) << c.typed;
        EXPECT_EQ(ws.ui.Text("Qmulti"), c.shown) << c.typed;
    }
}

TEST_F(EqFinalTest, MultiIsFinalMinusSuggestionSmoothedWithItsOwnQ) {
    // The highest Q switches the second smoothing off in effect, so the plain difference can be
    // compared row by row.
    ws.ui.Text("Qmulti") = "20000";
    CalcEqFinal(ws, host);
    for (int row = 1; row <= 1000; ++row) {
        const double expected = ws.spectrum.Value(row, kLeft, kEQF) - ws.spectrum.Value(row, kLeft, kEQS);
        ASSERT_EQ(ws.spectrum.Text(row, kLeft, kMulti), ShortNumberText(expected)) << row;
    }
    // The Buffer columns hold the unsmoothed Multi values as scratch.
    EXPECT_EQ(ws.spectrum.Text(500, kLeft, kBuffer), ws.spectrum.Text(500, kLeft, kMulti));
    EXPECT_EQ(ws.spectrum.Text(1001, kLeft, kBuffer), ws.spectrum.Text(1000, kLeft, kMulti));

    // With Q 2 the band runs from half to one and a half times the row's frequency, so the
    // smoothed values part from the unsmoothed ones in Buffer.
    ws.ui.Text("Qmulti") = "2";
    CalcEqFinal(ws, host);
    EXPECT_NE(ws.spectrum.Text(500, kLeft, kMulti), ws.spectrum.Text(500, kLeft, kBuffer));
    EXPECT_EQ(ws.ui.Text("Chart9Label"), "Multiband :   Source : s.vrn    Reference : r.vrn");
}

TEST_F(EqFinalTest, WideQAveragesFromTheFirstRow) {
    // Q 0.1: the lower bound never finds a row (lo is negative) and stays at row 0.
    ws.ui.Text("QFinal") = "0";
    CalcEqFinal(ws, host);
    double sum = 0;
    int upper = 1;
    // One plus 1 / 0.1 gives the factor 11: a first row at 5.25 Hz averages up to 57.75 Hz.
    const double hi = ws.spectrum.Value(1, kFrequency, kEQS) * 11;
    while (upper < 1000 && ws.spectrum.Value(upper + 1, kFrequency, kEQS) <= hi + 0.001) ++upper;
    // Row 0 repeats row 1, so the first level counts twice and the divisor is upper + 1.
    for (int row = 0; row <= upper; ++row) sum += ws.spectrum.Value(row, kLeft, kEQS);
    EXPECT_EQ(ws.spectrum.Text(1, kLeft, kEQF), ShortNumberText(sum / (upper + 1)));
    // Edge rows of the suggestion are copies of rows 1 and 1000.
    EXPECT_EQ(ws.spectrum.Text(0, kLeft, kEQS), ws.spectrum.Text(1, kLeft, kEQS));
    EXPECT_EQ(ws.spectrum.Text(1001, kFrequency, kEQS), " 20000");
}

TEST_F(EqFinalTest, DeviationLabelShowsTheFinalSuggestionsMean) {
    CalcEqFinal(ws, host);
    EXPECT_EQ(ws.ui.Text("DiviationSR1"), ShortNumberText(ws.eq.meanDeviation));
    EXPECT_NE(ws.ui.Text("DiviationSR1"), "0");
}

}  // namespace
}  // namespace vorn
