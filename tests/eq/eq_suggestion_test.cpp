/*
 * Checks the suggestion, which is reference minus source for each row and channel, and the
 * correction that levels the two out. CreateEqSuggestion takes the mean difference, shows it
 * rounded and, depending on the chosen mode, moves the source up or the reference down by it
 * before the suggestion is final. RecalcEqSuggestion also renews the titles and names of the pair.
 * Both captions must say that a file is loaded, or nothing is calculated.
 */
#include "eq/eq_suggestion.h"

#include <gtest/gtest.h>

#include "comparison_fixture.h"

namespace vorn {
namespace {

// One offset and mode with the expected outcome. The texts are compared exactly: a bare "0" is the
// label's text for no correction, while " 0" and " 3" are formatted numbers with room for a sign.
struct DeviationCase {
    const char* name;
    double offset;          // reference minus source at every row
    const char* mode;       // "source", "reference" or "off"
    const char* shown;      // DiviationSR1
    const char* dfg;        // DFG afterwards
    const char* eqs;        // final suggestion text
    double sourceShift;     // how far the source moved
    double referenceShift;  // how far the reference moved
};

class DeviationModes : public ::testing::TestWithParam<DeviationCase> {};

// Source and reference are flat, so the mean equals the offset. With offset 3 the source mode
// lifts the source from -20 to -17 and the reference mode lowers the reference from -17 to -20;
// both leave a suggestion of 0. Without correction the suggestion stays 3.
TEST_P(DeviationModes, CorrectionFollowsTheDisplayedMean) {
    const DeviationCase& c = GetParam();
    Workspace ws;
    testing::FakeHost host;
    testing::FillAxis(ws, host);
    // Both switches are set in every case, so the defaults of the workspace play no part; "off"
    // clears both.
    ws.ui.Value("AutoDiviation") = std::string(c.mode) == "source";
    ws.ui.Value("AutoDiviation1") = std::string(c.mode) == "reference";
    testing::PutComparison(
        ws, [](int, int) { return -20.0; }, [&](int, int) { return -20.0 + c.offset; });

    CreateEqSuggestion(ws, host);

    EXPECT_EQ(ws.ui.Text("DiviationSR1"), c.shown);
    EXPECT_EQ(ws.ui.Text("DFG"), c.dfg);
    EXPECT_EQ(ws.ui.Text("Chart3label"), "EQ Suggestion : Loaded");
    // The levels are flat, so the first, a middle and the last row stand for the whole range.
    for (int row : {1, 500, 1000}) {
        for (int channel : {kLeft, kRight}) {
            EXPECT_EQ(ws.spectrum.Text(row, channel, kEQS), c.eqs) << row;
            EXPECT_DOUBLE_EQ(ws.spectrum.Value(row, channel, kSource), -20 + c.sourceShift);
            EXPECT_DOUBLE_EQ(ws.spectrum.Value(row, channel, kRef), -20 + c.offset + c.referenceShift);
        }
    }
    // Rows outside 1..1000 of the suggestion are not written here.
    EXPECT_EQ(ws.spectrum.Text(1001, kLeft, kEQS), "");
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    EqSuggestion, DeviationModes,
    ::testing::Values(DeviationCase{"Equal", 0, "source", "0", " 0", " 0", 0, 0},
                      DeviationCase{"SourceQuieterSourceMode", 3, "source", " 3", " 3", " 0", 3, 0},
                      DeviationCase{"SourceQuieterReferenceMode", 3, "reference", " 3", "0", " 0", 0, -3},
                      DeviationCase{"SourceQuieterNoCorrection", 3, "off", "0", "0", " 3", 0, 0},
                      DeviationCase{"NegativeMean", -0.5, "source", "-.5", "-.5", " 0", -0.5, 0},
                      // 0.1 is shown and corrected; 0.09 is shown as "0" and left, though DFG grows.
                      DeviationCase{"ShownAsPointOne", 0.1, "source", " .1", " .1", " 0", 0.1, 0},
                      DeviationCase{"BelowPointOne", 0.09, "source", "0", " .09", " .09", 0, 0}),
    [](const ::testing::TestParamInfo<DeviationCase>& info) { return std::string(info.param.name); });

TEST(EqSuggestion, DisplayedRoundingDecidesTheCorrection) {
    // A mean of 0.096 shows as .1 and is corrected with the unrounded mean; 0.094 shows as .09 -> "0".
    for (double mean : {0.096, 0.094}) {
        Workspace ws;
        testing::FakeHost host;
        testing::FillAxis(ws, host);
        // Both channels differ by 0.1 dB on the first mean * 10000 rows.
        const int rows = static_cast<int>(mean * 10000 + 0.5);
        // With 960 of 1000 rows at 0.1 in both channels the mean is 0.096, and with 940 rows it is
        // 0.094. The added 0.5 keeps the conversion to a whole number from losing a row to
        // floating-point error.
        testing::PutComparison(
            ws, [](int, int) { return 0.0; }, [&](int row, int) { return row <= rows ? 0.1 : 0.0; });
        CreateEqSuggestion(ws, host);
        // The mean is a sum of many inexact values, so a tiny tolerance is needed.
        EXPECT_NEAR(ws.eq.meanDeviation, mean, 1e-12);
        EXPECT_EQ(ws.ui.Text("DFG"), mean == 0.096 ? " .1" : " .09");
        if (mean == 0.096) {
            EXPECT_EQ(ws.ui.Text("DiviationSR1"), " .1");
            // The source was 0 and moved by 0.096, which the table stores as text with two
            // decimals, hence .1.
            EXPECT_EQ(ws.spectrum.Text(700, kLeft, kSource), " .1");
        } else {
            EXPECT_EQ(ws.ui.Text("DiviationSR1"), "0");
            EXPECT_EQ(ws.spectrum.Text(700, kLeft, kSource), " 0");
        }
    }
}

TEST(EqSuggestion, NothingHappensUntilBothAreLoaded) {
    Workspace ws;
    testing::FakeHost host;
    testing::FillAxis(ws, host);
    testing::PutComparison(
        ws, [](int, int) { return -1.0; }, [](int, int) { return -4.0; });
    // Set after PutComparison, which writes a loaded caption. The levels are present, so this
    // shows that the caption decides.
    ws.ui.Text("Chart2Label") = "Reference not Loaded";
    // A marker that a calculation would replace with -3.
    ws.spectrum.SetText(10, kLeft, kEQS, "7");
    RecalcEqSuggestion(ws, host);
    EXPECT_EQ(ws.spectrum.Text(10, kLeft, kEQS), "7");
    EXPECT_EQ(ws.ui.Text("Chart8label"), "EQ Suggestion not Loaded");
    EXPECT_EQ(ws.ui.Text("Chart3label"), "EQ Suggestion not Loaded");
}

// The titles join the captions of source and reference behind a prefix for each chart.
TEST(EqSuggestion, TitlesAndNamesDescribeThePair) {
    Workspace ws;
    testing::FakeHost host;
    testing::FillAxis(ws, host);
    testing::PutComparison(
        ws, [](int, int) { return -1.0; }, [](int, int) { return -4.0; });
    ws.bufferInfo.At(kSource, kInfoArtist) = "Ann";
    ws.bufferInfo.At(kRef, kInfoArtist) = "Bob";
    RecalcEqSuggestion(ws, host);
    EXPECT_EQ(ws.ui.Text("Chart8label"), "EQ Suggestion :   Source : s.vrn    Reference : r.vrn");
    EXPECT_EQ(ws.ui.Text("Signal1label1"), "Signals :   Source : s.vrn    Reference : r.vrn");
    EXPECT_EQ(ws.ui.Text("Chart9Label"), "Multiband :   Source : s.vrn    Reference : r.vrn");
    // The four calculated columns carry the names of the pair. No file names were set, so just the
    // frame "S:   R: " remains.
    for (int column : {kEQS, kEQF, kPreset, kMulti}) {
        EXPECT_EQ(ws.bufferInfo.At(column, kInfoArtist), "S: Ann  R: Bob");
        EXPECT_EQ(ws.bufferInfo.At(column, kInfoFileName), "S:   R: ");
    }
    // The frequency texts travel with the source.
    EXPECT_EQ(ws.spectrum.Text(1, kFrequency, kEQS), " 5.25");
}

}  // namespace
}  // namespace vorn
