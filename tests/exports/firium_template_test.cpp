/*
 * Checks the steps behind a preset on their own: formatting a gain as a fixed-width field,
 * patching fields into the template bytes, installing and reading the template file, and averaging
 * spectrum rows into band gains. Patching overwrites in place and returns the number of records it
 * handled, so the length of the text never changes. Reading accepts a template with 50 records and
 * refuses one with 0 or 51.
 */
#include "exports/firium_template.h"

#include <gtest/gtest.h>

#include "core/spectrum_table.h"
#include "core/text_file.h"
#include "core/workspace.h"
#include "dynamics/dynamics_fixture.h"
#include "exports/firium_gains.h"
#include "support/fake_host.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

TEST(FiriumValueField, FiveCharactersFromTheSignedPlainText) {
    // The first character is a blank or a minus, leaving four for the number. A fraction loses its
    // leading zero, so 0.5 becomes " .500", while zero itself keeps it. Larger values give up
    // decimals: -12.3456 becomes "-12.3" and 100 becomes " 100.".
    const std::pair<double, const char*> cases[] = {
        {0, " 0.00"},        {-3, "-3.00"},   {0.5, " .500"}, {-0.25, "-.250"},  {12.5, " 12.5"},
        {-12.3456, "-12.3"}, {1.25, " 1.25"}, {100, " 100."}, {-0.005, "-.005"},
    };
    for (const auto& [gain, field] : cases) EXPECT_EQ(FiriumValueField(gain), field) << gain;
}

TEST(FiriumTemplate, ShippedFileMatchesTheBuiltInCopyAndHoldsFiftyRecords) {
    std::string file;
    ASSERT_TRUE(ReadWholeFile(std::string(VORN_SOURCE_DIR) + "/resources/VORNfirium.dub", file));
    EXPECT_EQ(file, ShippedFiriumTemplate());
    EXPECT_EQ(LoadShippedFiriumTemplate(), file);
    FiriumGains zero{};
    // Patching changes the bytes of file, so it has to follow the comparisons with the shipped
    // text.
    EXPECT_EQ(PatchFiriumTemplate(file, zero, zero), 50);
}

TEST(FiriumTemplate, PatchedValuesSitAtTheirOffsetsAndQuotesComeBack) {
    std::string bytes = ShippedFiriumTemplate();
    FiriumGains left{}, right{};
    for (int b = 0; b < kFiriumBands; ++b) {
        // Index 0 belongs to record n1. The quarter steps run from -0.25 in band 1 to -12.5 in
        // band 50, so both one-digit and two-digit records are met with different left and right
        // values.
        left[b] = -(b + 1) / 4.0;
        right[b] = b + 1;
    }
    ASSERT_EQ(PatchFiriumTemplate(bytes, left, right), 50);
    EXPECT_NE(bytes.find("pp n1 = \"-.250, 1.00\"\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("pp n9 = \"-2.25, 9.00\"\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("pp n10 = \"-2.50, 10.0\"\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("pp n50 = \"-12.5, 50.0\"\r\n"), std::string::npos);
    EXPECT_EQ(bytes.size(), ShippedFiriumTemplate().size());
    EXPECT_EQ(bytes.find('?'), std::string::npos);
}

TEST(FiriumTemplate, QuestionMarksAreSavedAsQuotesAndLateRecordsAreNotCounted) {
    std::string bytes = "what? pp n1 = \"+0.00,+0.00\"";  // the record starts 22 bytes before the end
    FiriumGains g{};
    g[0] = 1;
    // The question mark is turned into a quote even though no record is patched and the count is
    // 0.
    EXPECT_EQ(PatchFiriumTemplate(bytes, g, g), 0);
    EXPECT_EQ(bytes, "what\" pp n1 = \"+0.00,+0.00\"");
    bytes += "\r\n";
    // With a line end after it the same record is far enough from the end to be counted, and both
    // fields take the gain of 1.
    EXPECT_EQ(PatchFiriumTemplate(bytes, g, g), 1);
    EXPECT_EQ(bytes, "what\" pp n1 = \" 1.00, 1.00\"\r\n");
}

TEST(FiriumTemplate, InstallAndRefusals) {
    testing::TempFolder folder;
    Workspace ws;
    testing::FakeHost host;
    ws.folders.program = folder.Path();
    ASSERT_TRUE(InstallFiriumTemplate(ws));
    EXPECT_EQ(folder.Read("VORNfirium.dub"), ShippedFiriumTemplate());
    EXPECT_TRUE(ReadFiriumTemplate(ws, host));

    folder.Write("VORNfirium.dub", "mine");  // a template of the user's own is never replaced
    EXPECT_TRUE(InstallFiriumTemplate(ws));
    EXPECT_EQ(folder.Read("VORNfirium.dub"), "mine");
    // Installing succeeds with any existing file; it is the reading that counts the records and
    // refuses this one.
    EXPECT_FALSE(ReadFiriumTemplate(ws, host));
    EXPECT_NE(ws.run.errorMessage.find("holds 0 band records"), std::string::npos);

    folder.Write("VORNfirium.dub", "");
    EXPECT_FALSE(ReadFiriumTemplate(ws, host));
    EXPECT_EQ(ws.run.errorMessage, folder.File("VORNfirium.dub") + "  File Length is to short.");
    // One message in total means that the wrong record count above set only the error text, while
    // an empty file also tells the user.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], folder.File("VORNfirium.dub") + "  File is corrupt and unreadable.");

    std::string fiftyOne = ShippedFiriumTemplate() + "pp n51 = \"+0.00,+0.00\"\r\n";
    folder.Write("VORNfirium.dub", fiftyOne);
    EXPECT_FALSE(ReadFiriumTemplate(ws, host));
    EXPECT_NE(ws.run.errorMessage.find("holds 51 band records"), std::string::npos);

    std::filesystem::remove(folder.File("VORNfirium.dub"));
    // Reading does not fall back on the built-in copy when the file is gone; the error text begins
    // with the path.
    EXPECT_FALSE(ReadFiriumTemplate(ws, host));
    EXPECT_EQ(ws.run.errorMessage.find(folder.File("VORNfirium.dub")), 0u);
}

TEST(FiriumGains, MeanOfTheTwoRowsAroundEachBand) {
    testing::DynamicsFixture fx;
    // Each row holds its own number divided by 100, so an expected gain shows which rows were
    // averaged: 1.50 and 1.51 for rows 150 and 151.
    fx.FillSpectrum(kEQF, 1, 1000, [](int r) { return r / 100.0; });
    FiriumGains freqs{}, left{}, right{};
    freqs[0] = 18;     // rows 150 (17.97 Hz) and 151 (18.12 Hz)
    freqs[1] = 19950;  // rows 999 and 1000
    // Gives the other bands an ordinary frequency in place of the 0 Hz left by the initialiser;
    // their gains are not checked.
    for (int b = 2; b < kFiriumBands; ++b) freqs[b] = 1000;
    CalcFiriumGains(fx.ws.spectrum, freqs, left, right);
    EXPECT_DOUBLE_EQ(left[0], (1.50 + 1.51) / 2);
    EXPECT_DOUBLE_EQ(right[0], (1.50 + 1.51) / 2);
    EXPECT_DOUBLE_EQ(left[1], (9.99 + 10.00) / 2);
}

}  // namespace
}  // namespace vorn
