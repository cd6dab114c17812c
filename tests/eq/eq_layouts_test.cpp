/*
 * Checks the built-in graphic equalizer layouts and what happens when one is selected.
 * MakeFixedLayout returns a title with matching lists of frequencies and labels, and
 * SetCurrentLayout copies them into the workspace, where the band count also determines the
 * layout's Q. SelectEqLayout does this for the user, but refuses while no final curve is loaded,
 * and afterwards saves the layout as the default user preset. The layout lists count from 0, the
 * workspace bands from 1.
 */
#include "eq/eq_layouts.h"

#include <gtest/gtest.h>

#include "comparison_fixture.h"
#include "core/number_text.h"
#include "eq/eq_preset_curve.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

// One row of the layout table. Labels are compared as exact text: " 18" with its leading space is
// a formatted number, while "16k" is a listed name.
struct LayoutCase {
    FixedLayout layout;
    const char* title;
    size_t bands;
    double firstHz, lastHz;
    const char* firstLabel;
    const char* lastLabel;
    const char* q;  // BandQText
};

TEST(EqLayouts, FixedLayoutsHaveTheirBandsLabelsAndTitles) {
    const LayoutCase cases[] = {
        {FixedLayout::kStandard15, "Standard 15 Band Graphic Equalizer", 15, 20, 16000, "20", "16k", " 4.36"},
        {FixedLayout::kStandard31, "Standard 31 Band Graphic Equalizer", 31, 20, 19950, "20", "20k", " 9"},
        {FixedLayout::kKeys, "Keys 86 Band Graphic Equalizer", 87, 27.5, 4186, "A0", "C8", " 25.26"},
        {FixedLayout::kSamsung15, "Samsung 15 Band Graphic Equalizer", 15, 25, 16000, "25", "16k", " 4.36"},
        {FixedLayout::kAlesis24, "Alesis 24 Band Graphic Equalizer", 24, 25, 19000, "25", "19k", " 6.97"},
        {FixedLayout::kSonicFoundry10, "Sonic Foundry Plugin 10 Band Graphic Equalizer", 10, 20, 15000, "20",
         "15k", " 2.9"},
        {FixedLayout::kSonicFoundry20, "Sonic Foundry Plugin 20 Band Graphic Equalizer", 20, 20, 15000, "20",
         "15k", " 5.81"},
        {FixedLayout::kFirium50, "Firium 50 Band Graphic Equalizer", 50, 18, 19950, " 18", " 19950",
         " 14.52"},
        {FixedLayout::kBottomEnd55, "55 Bands Bottom End Graphic Equalizer", 55, 5, 140, "5", "140",
         " 15.97"},
        {FixedLayout::kLowMids49, "49 Bands Mid Lows Graphic Equalizer", 49, 100, 2500, "100", "2500",
         " 14.23"},
        {FixedLayout::kHighMids41, "41 Bands High Mids Graphic Equalizer", 41, 2000, 12000, "2000", "12K",
         " 11.9"},
        {FixedLayout::kHighs41, "41 Bands Highs Graphic Equalizer", 41, 10000, 19950, "10000", "20000",
         " 11.9"},
        {FixedLayout::kFull100, "100 Bands Full Graphic Equalizer (1=200 Hz/100=20Khz)", 100, 200, 20000,
         " 1", " 100", " 29.04"},
    };
    for (const LayoutCase& c : cases) {
        const EqLayout layout = MakeFixedLayout(c.layout);
        SCOPED_TRACE(c.title);
        EXPECT_EQ(layout.title, c.title);
        // Both sizes are asserted first, because front and back must not be called on an empty
        // list.
        ASSERT_EQ(layout.freq.size(), c.bands);
        ASSERT_EQ(layout.labels.size(), c.bands);
        EXPECT_EQ(layout.freq.front(), c.firstHz);
        EXPECT_EQ(layout.freq.back(), c.lastHz);
        EXPECT_EQ(layout.labels.front(), c.firstLabel);
        EXPECT_EQ(layout.labels.back(), c.lastLabel);
        Workspace ws;
        // LayoutQ reads the band count from the workspace, so the layout has to be made current
        // before it is asked.
        SetCurrentLayout(ws, layout);
        // Q is the band count divided by 3.444: 15 bands give 4.355, shown as 4.36. Reading that
        // text back and formatting it again must not change it.
        EXPECT_EQ(ShortNumberText(Val(ShortNumberText(ws.eq.bandCount / 3.444))), c.q);
        EXPECT_EQ(ShortNumberText(LayoutQ(ws)), c.q);
    }
}

// A label is for display and cannot be turned back into the frequency: band 3 is 63 Hz but reads
// 64, and band 26 is 6300 Hz but reads 6k2.
TEST(EqLayouts, ListedLabelsDifferFromTheirFrequencies) {
    const EqLayout standard15 = MakeFixedLayout(FixedLayout::kStandard15);
    EXPECT_EQ(standard15.freq[2], 63);
    EXPECT_EQ(standard15.labels[2], "64");
    const EqLayout standard31 = MakeFixedLayout(FixedLayout::kStandard31);
    EXPECT_EQ(standard31.freq[25], 6300);
    EXPECT_EQ(standard31.labels[25], "6k2");
    const EqLayout bottom = MakeFixedLayout(FixedLayout::kBottomEnd55);
    EXPECT_EQ(bottom.labels[1], "7.5");
    EXPECT_EQ(bottom.freq[1], 7.5);
    const EqLayout highs = MakeFixedLayout(FixedLayout::kHighs41);
    EXPECT_EQ(highs.freq[39], 19750);
    EXPECT_EQ(highs.labels[39], "19750");
}

// Neighbouring keys are a semitone apart, so twelve bands double the frequency: A0 at 27.5 Hz is
// band 1 and A4 at 440 Hz is band 49. The exceptions are fixed here too: band 75 is 1979.5 instead
// of about 1975.5, bands 80 and 86 lie a semitone above their labels, and C8 follows as band 87.
TEST(EqLayouts, KeysLayoutFollowsThePianoWithItsExceptions) {
    const EqLayout keys = MakeFixedLayout(FixedLayout::kKeys);
    struct Band {
        int band;
        const char* label;
        double hz;
    };
    for (const Band& b :
         {Band{1, "A0", 27.5}, Band{2, "A#0", 29.135}, Band{3, "B0", 30.868}, Band{4, "C1", 32.703},
          Band{49, "A4", 440}, Band{56, "E5", 659.25}, Band{75, "B6", 1979.5}, Band{79, "D#7", 2489},
          Band{80, "E7", 2793.8}, Band{86, "A#7", 3951.1}, Band{87, "C8", 4186}}) {
        EXPECT_EQ(keys.labels[static_cast<size_t>(b.band - 1)], b.label) << b.band;
        EXPECT_EQ(keys.freq[static_cast<size_t>(b.band - 1)], b.hz) << b.band;
    }
}

TEST(EqLayouts, SelectingNeedsAnEqFinalAndKeepsHigherBands) {
    testing::TempFolder folder;
    Workspace ws;
    testing::FakeHost host;
    ws.folders.program = folder.Path();
    SetCurrentLayout(ws, MakeFixedLayout(FixedLayout::kStandard31));

    // The refusal must leave the current layout as it was, so the count stays at 31.
    SelectEqLayout(ws, host, FixedLayout::kStandard15);
    EXPECT_EQ(ws.run.errorMessage, "No Final EQ Loaded, can't calculate preset");
    EXPECT_EQ(ws.eq.bandCount, 31);

    // The caption alone tells the selection that a final curve exists; no levels are put in here.
    ws.ui.Text("Chart7label") = "EQ Final : Parametric Equalizer";
    SelectEqLayout(ws, host, FixedLayout::kStandard15);
    EXPECT_EQ(ws.eq.bandCount, 15);
    EXPECT_EQ(ws.ui.Text("PluginBandsLabel"), "Standard 15 Band Graphic Equalizer");
    // Selecting 15 bands overwrites bands 1 to 15 and leaves 16 to 31 from the larger layout in
    // place, so code that walks the bands has to stop at bandCount.
    EXPECT_EQ(ws.eq.bandFreq[31], 19950);
    EXPECT_EQ(ws.eq.bandLabel[16], "630");
    EXPECT_EQ(ws.eq.bandLabel[31], "20k");
    // The selection is saved as the default user EQ file, bands 1..15 only.
    const std::string saved = folder.Read("UserEQpreset.vue");
    // Searching backwards from position 0 can match only at the start of the text. The first line
    // after the header is the band count, followed by the frequencies.
    EXPECT_EQ(saved.rfind("VORN USER EQ PRESET V1.0\r\n 15\r\n 20\r\n 40\r\n 63\r\n", 0), 0u);
    // The title comes straight after 16000, which shows that the leftover higher bands were not
    // written.
    EXPECT_NE(saved.find(" 16000\r\nStandard 15 Band Graphic Equalizer\r\nEND!\r\n"), std::string::npos);
}

}  // namespace
}  // namespace vorn
