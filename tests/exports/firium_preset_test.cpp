/*
 * Drives FiriumSave111a_Click from end to end on a temporary folder and a fake host, and judges it
 * by the files, labels and errors it leaves. The fixture fills the axis and, when asked, a
 * comparison from which the final EQ is calculated. The handler turns that EQ into band gains,
 * which the tests read back from the written preset and compare with the workspace. Two further
 * tests separate a cancelled dialog, which still leaves the side files, from a refusal, which
 * writes nothing and keeps the band count.
 */
#include "exports/firium_preset.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/program_log.h"
#include "eq/comparison_fixture.h"
#include "eq/eq_final.h"
#include "eq/eq_suggestion.h"
#include "exports/firium_template.h"
#include "exports/mastering_document.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

using testing::FakeHost;
using testing::TempFolder;

struct FiriumFixture {
    TempFolder folder;
    Workspace ws;
    FakeHost host;

    explicit FiriumFixture(bool withFinalEq = true) {
        ws.folders.program = folder.Path();
        ws.folders.sources = folder.Path();
        ws.ui.Text("Dir2") = folder.Path();
        testing::FillAxis(ws, host);
        // Stopping here leaves the axis filled but no final EQ calculated, which is the state the
        // first refusal case needs.
        if (!withFinalEq) return;
        // The second curve takes its rows in reverse, so row 1 uses the shape of row 1000 and row
        // 1000 that of row 1; the two curves are not plain copies of each other.
        testing::PutComparison(
            ws, [](int r, int c) { return testing::Shaped(r, c, 0); },
            [](int r, int c) { return testing::Shaped(1001 - r, c, 2); });
        RecalcEqSuggestion(ws, host);
        CalcEqFinal(ws, host);
    }
    bool Exists(const char* name) const { return std::filesystem::exists(folder.File(name)); }
};

TEST(FiriumPreset, RoundTripPutsEachBandsGainsAtItsOffsets) {
    FiriumFixture fx;
    ASSERT_EQ(fx.ws.ui.Text("Chart7label"), "EQ Final : Parametric Equalizer");
    const std::string preset = fx.folder.File("song.frm");
    // The answer has to be queued before the click, because the dialog opens and is answered
    // inside the handler.
    fx.host.AnswerDialog(preset);
    FiriumSave111a_Click(fx.ws, fx.host);
    ASSERT_EQ(fx.ws.run.errorFlag, 0) << fx.ws.run.errorMessage;

    ASSERT_EQ(fx.host.dialogsShown.size(), 1u);
    EXPECT_EQ(fx.host.dialogsShown[0].fileName, "Firium1");
    EXPECT_EQ(fx.host.dialogsShown[0].filter, "Firium Plugin Preset (*.frm)|*.frm|");
    EXPECT_EQ(fx.host.dialogsShown[0].startFolder, fx.folder.Path());

    const std::string bytes = fx.folder.Read("song.frm");
    EXPECT_EQ(bytes.size(), ShippedFiriumTemplate().size());
    EXPECT_EQ(bytes.find('?'), std::string::npos);
    size_t q = 0;
    for (int b = 1; b <= kFiriumBands; ++b) {
        q = bytes.find("pp n", q);
        ASSERT_NE(q, std::string::npos) << b;
        // In pp n1 = "..." the opening quote is at offset 8, the left value at 9 to 13, the comma
        // at 14, the right value at 15 to 19 and the closing quote at 20. From band 10 on the
        // number has two digits, which moves all of these by one.
        const size_t shift = b < 10 ? 0 : 1;
        EXPECT_EQ(bytes.substr(q + 8 + shift, 1), "\"");
        EXPECT_EQ(bytes.substr(q + 9 + shift, 5), FiriumValueField(fx.ws.eq.bandGainLeft[b])) << b;
        EXPECT_EQ(bytes.substr(q + 15 + shift, 5), FiriumValueField(fx.ws.eq.bandGainRight[b])) << b;
        EXPECT_EQ(bytes.substr(q + 20 + shift, 1), "\"");
        // Steps past the start of this match, or the next find would return the same record again.
        ++q;
    }
    // band 1 (18 Hz) is the mean of rows 150 and 151 of the EQ Final
    EXPECT_DOUBLE_EQ(fx.ws.eq.bandGainLeft[1],
                     (fx.ws.spectrum.Value(150, kLeft, kEQF) + fx.ws.spectrum.Value(151, kLeft, kEQF)) / 2);
    EXPECT_DOUBLE_EQ(
        fx.ws.eq.bandGainRight[50],
        (fx.ws.spectrum.Value(999, kRight, kEQF) + fx.ws.spectrum.Value(1000, kRight, kEQF)) / 2);

    EXPECT_EQ(fx.ws.eq.bandCount, 50);
    EXPECT_EQ(fx.ws.ui.Text("PluginBandsLabel"), "Firium Plugin 50 Band Graphic Equalizer");
    EXPECT_NE(fx.folder.Read("UserEQpreset.vue").find("Firium Plugin 50 Band Graphic Equalizer"),
              std::string::npos);
    const std::string listing = fx.folder.Read("VORNfirium.txt");
    EXPECT_EQ(listing.substr(0, 6), " 18 \r\n");
    // 150 line ends come to three for each of the 50 bands.
    EXPECT_EQ(std::count(listing.begin(), listing.end(), '\n'), 150);
    EXPECT_NE(ProgramLogText(fx.ws).find("\tSaving Firium Settings.\r\n"), std::string::npos);
    EXPECT_EQ(fx.ws.ui.Text("Progress1"), "Firium Preset saved: " + preset);

    // the document prints the Firium values now held by the band gains
    const auto lines = MasteringDocumentLines(fx.ws);
    ASSERT_TRUE(lines);
    EXPECT_EQ((*lines)[12], "EQ Bands : \t 50");
    EXPECT_EQ((*lines)[14].substr(0, 20), "Band :  1\tFreq :  18");
}

// The listing and the user EQ file do not depend on the dialog's answer, and cancelling counts as
// neither an error nor a reason for a message.
TEST(FiriumPreset, CancelledDialogStillLeavesTheListingAndUserEqFile) {
    FiriumFixture fx;
    fx.host.CancelDialog();
    FiriumSave111a_Click(fx.ws, fx.host);
    EXPECT_EQ(fx.ws.run.errorFlag, 0);
    EXPECT_TRUE(fx.Exists("VORNfirium.txt"));
    EXPECT_TRUE(fx.Exists("UserEQpreset.vue"));
    EXPECT_TRUE(fx.host.messages.empty());
}

TEST(FiriumPreset, RefusedBeforeAnyDialogWritingNothing) {
    struct Case {
        bool finalEq;
        const char* templateBytes;  // nullptr: the shipped template is installed
        const char* errorPart;
    };
    const Case cases[] = {
        {false, nullptr, "No Final EQ Loaded, can't calculate preset"},
        {true, "pp n1 = \"+0.00,+0.00\"\r\n", "holds 1 band records"},
        {true, "", "  File Length is to short."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.errorPart);
        FiriumFixture fx(c.finalEq);
        // The test is for a null pointer, not for empty text, so the "" case does write a
        // zero-length template while nullptr writes none.
        if (c.templateBytes) fx.folder.Write("VORNfirium.dub", c.templateBytes);
        const int bandsBefore = fx.ws.eq.bandCount;
        // An answer is queued although no dialog may open: a handler that asked anyway would get a
        // usable path, and the checks below would notice the dialog or x.frm.
        fx.host.AnswerDialog(fx.folder.File("x.frm"));
        FiriumSave111a_Click(fx.ws, fx.host);
        EXPECT_EQ(fx.ws.run.errorFlag, 1);
        EXPECT_NE(fx.ws.run.errorMessage.find(c.errorPart), std::string::npos) << fx.ws.run.errorMessage;
        EXPECT_TRUE(fx.host.dialogsShown.empty());
        EXPECT_FALSE(fx.Exists("x.frm"));
        EXPECT_FALSE(fx.Exists("VORNfirium.txt"));
        EXPECT_FALSE(fx.Exists("UserEQpreset.vue"));
        EXPECT_EQ(fx.ws.eq.bandCount, bandsBefore);
    }
}

}  // namespace
}  // namespace vorn
