/*
 * Checks the buttons that shift the source or the reference, either by a typed offset or by their
 * mean difference, and the button that flips the sign of that offset. Compare loads two flat
 * curves, so one row stands for the whole spectrum and each expected text is plain arithmetic. It
 * ends with CalcEqFinal because the shifting commands refuse to work without an EQ Final.
 */
#include "eq/level_deviation.h"

#include <gtest/gtest.h>

#include "comparison_fixture.h"
#include "eq/eq_final.h"
#include "eq/eq_suggestion.h"

namespace vorn {
namespace {

class LevelDeviationTest : public ::testing::Test {
  protected:
    void Compare(double sourceLevel, double referenceLevel, const char* mode) {
        testing::FillAxis(ws, host);
        ws.ui.Text("QFinal") = " 9";
        ws.ui.Text("Qmulti") = "20000";
        // "off" matches neither word, so it clears both automatic modes, including one set by an
        // earlier call.
        ws.ui.Value("AutoDiviation") = std::string(mode) == "source";
        ws.ui.Value("AutoDiviation1") = std::string(mode) == "reference";
        testing::PutComparison(
            ws, [=](int, int) { return sourceLevel; }, [=](int, int) { return referenceLevel; });
        RecalcEqSuggestion(ws, host);
        CalcEqFinal(ws, host);
    }
    Workspace ws;
    testing::FakeHost host;
};

TEST_F(LevelDeviationTest, CorrectionsNeedAnEqFinal) {
    using Click = void (*)(Workspace&, Host&);
    for (Click click : {Click{RMSsource1_Click}, Click{RMSref1_Click}, Click{CalcSource1a_Click},
                        Click{CalcReference1a_Click}}) {
        Workspace fresh;
        fresh.ui.Text("Addsubstract1") = "3";
        click(fresh, host);
        EXPECT_EQ(fresh.run.errorMessage, "Can't calculate, Source or Reference not Loaded");
        EXPECT_EQ(fresh.spectrum.Text(500, kLeft, kSource), "");
    }
}

TEST_F(LevelDeviationTest, RecalcAddsTheTypedOffsetLimitedTo50) {
    struct Case {
        const char* typed;
        const char* source;
    };
    // The offset is limited to -50..50 and added to -10, so 75 gives -10 + 50 = 40. "2abc" counts
    // as 2 and an empty box as 0, yet the box keeps what was typed.
    for (const Case& c : {Case{"75", " 40"}, Case{"-75", "-60"}, Case{"12.3456", " 2.3456"},
                          Case{"2abc", "-8"}, Case{"", "-10"}}) {
        Compare(-10, -10, "off");
        ws.ui.Text("Addsubstract1") = c.typed;
        CalcSource1a_Click(ws, host);
        EXPECT_EQ(ws.spectrum.Text(500, kRight, kSource), c.source) << c.typed;
        EXPECT_EQ(ws.ui.Text("Addsubstract1"), c.typed);
    }
}

TEST_F(LevelDeviationTest, AutomaticSourceModeTakesBackAManualSourceOffset) {
    Compare(-10, -10, "source");
    ws.ui.Text("Addsubstract1") = "2";
    // The source first goes to -8, then the automatic mode moves it back onto the reference at
    // -10.
    CalcSource1a_Click(ws, host);
    EXPECT_EQ(ws.spectrum.Text(500, kLeft, kSource), "-10");
    EXPECT_EQ(ws.spectrum.Text(500, kLeft, kEQS), " 0");

    CalcReference1a_Click(ws, host);
    EXPECT_EQ(ws.spectrum.Text(500, kLeft, kRef), "-8");
    EXPECT_EQ(ws.spectrum.Text(500, kLeft, kSource), "-8");
    EXPECT_EQ(ws.spectrum.Text(500, kLeft, kEQS), " 0");
}

TEST_F(LevelDeviationTest, RmsButtonsMoveByTheMeanEvenWhenShownAsZero) {
    // The curves differ by 0.04, and the click must add all of it: -10 + 0.04 = -9.96.
    Compare(-10, -9.96, "off");
    RMSsource1_Click(ws, host);
    EXPECT_EQ(ws.spectrum.Text(500, kLeft, kSource), "-9.96");
    EXPECT_EQ(ws.spectrum.Text(500, kLeft, kEQS), " 0");
    EXPECT_EQ(ws.ui.Text("DiviationSR1"), "0");

    Compare(-10, -7, "off");
    RMSref1_Click(ws, host);
    EXPECT_EQ(ws.spectrum.Text(500, kLeft, kRef), "-10");
    EXPECT_EQ(ws.ui.Text("DFG"), "0");
}

// "2abc" stays as typed here, although the offset commands read it as 2.
TEST_F(LevelDeviationTest, PlusMinusChangesTheSignOfANumberOnly) {
    for (auto [typed, shown] : {std::pair{"-3", "3"}, std::pair{"0", "0"}, std::pair{"2.5", "-2.5"},
                                std::pair{"", ""}, std::pair{"abc", "abc"}, std::pair{"2abc", "2abc"}}) {
        ws.ui.Text("Addsubstract1") = typed;
        Plusmin1_Click(ws, host);
        EXPECT_EQ(ws.ui.Text("Addsubstract1"), shown) << typed;
    }
}

}  // namespace
}  // namespace vorn
