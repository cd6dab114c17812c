/*
 * Checks the files that compare can write besides its normal output: the text document, the Firium
 * preset and the EQ exports. Both tests generate a source and a reference, run the program once or
 * more and read the results back. The first looks at layout and line endings. The second uses the
 * amount option as a lever, because at 0 every gain has to vanish from all exports at once.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/wait.h>

#include "eq/comparison_files.h"
#include "support/run_vorn.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

using testing::RunVorn;
using testing::VornRun;

TEST(CompareExports, DocumentFiriumPresetAndResultGrids) {
    testing::TempFolder folder;
    const std::string source = testing::WriteComparisonFile(
        folder.File("mix.vrn"), {[](int row, int channel) { return -40 + row % 17 + channel; }, -30});
    const std::string reference = testing::WriteComparisonFile(
        folder.File("master.vrn"), {[](int row, int) { return -33 + row % 5 * 0.5; }, -20, "Ann", true});
    const std::string document = folder.File("doc.txt");
    const std::string preset = folder.File("song.frm");
    const VornRun run =
        RunVorn(folder, "compare " + source + " " + reference + " --layout standard15 --json --document " +
                            document + " --firium " + preset);
    EXPECT_EQ(run.status, 0) << run.err;
    // The result grids go to stdout as JSON in the same run that writes the document and the
    // preset.
    for (const char* part :
         {"\"InfoTxt\":\"Average Compression Band 1 :   ", "\"MSFlexGrid4\":[[\"\",\"LEff\",\"REff\",",
          "\"MSFlexGrid6\":[[\"\",\"Multiband 1\",", "\"MSFlexGrid5\":[[\"\",\"Diviation\",",
          "\"MSFlexGrid9\":[[\"\",\"Mono\",\"Left\",\"Right\"],[\"RMS\",",
          "\"MSFlexGrid10\":[[\"\",\"From\",", "\"MSFlexGrid11\":[[\"\",\"Mono dB\","})
        EXPECT_NE(run.out.find(part), std::string::npos) << part;

    const std::string doc = folder.Read("doc.txt");
    EXPECT_EQ(doc.rfind("\r\nVORN Ostrevanic V1.0 Text Output File\r\n", 0), 0u);
    EXPECT_NE(doc.find("\r\nEQ Bands : \t 15\r\n"), std::string::npos);
    EXPECT_NE(doc.find("\r\nBand 4 : \t 10000 Hz\t to \t 20000 Hz\r\n\r\nAverage Compression Band 1 :   "),
              std::string::npos);
    // The document closes with three line ends of two characters each.
    EXPECT_EQ(doc.substr(doc.size() - 6), "\r\n\r\n\r\n");
    // Every line feed needs a carriage return before it; the assertion stops at the first bare one
    // instead of reporting them all.
    for (size_t i = 0; i < doc.size(); ++i) {
        if (doc[i] == '\n') {
            ASSERT_TRUE(i > 0 && doc[i - 1] == '\r') << "bare line feed at " << i;
        }
    }

    const std::string frm = folder.Read("song.frm");
    // Unlike the document, the preset uses bare line feeds.
    EXPECT_EQ(frm.rfind("[VORN Firium 50 band preset]\r\npp n1 = \"", 0), 0u);
    // After the run the home folder also holds these two files, next to the preset at the path
    // asked for.
    EXPECT_TRUE(std::filesystem::exists(folder.File("home/VORNfirium.dub")));
    EXPECT_TRUE(std::filesystem::exists(folder.File("home/VORNfirium.txt")));
}

TEST(CompareExports, AmountAndEqExportsFromTheCommandLine) {
    testing::TempFolder folder;
    const std::string source = testing::WriteComparisonFile(
        folder.File("mix.vrn"), {[](int row, int channel) { return -40 + row % 17 + channel; }, -30});
    const std::string reference = testing::WriteComparisonFile(
        folder.File("master.vrn"), {[](int row, int) { return -33 + row % 5 * 0.5; }, -20});
    const std::string pair = "compare " + source + " " + reference + " --json";
    const VornRun plain = RunVorn(folder, pair);
    const VornRun hundred = RunVorn(folder, pair + " --amount 100");
    ASSERT_EQ(plain.status, 0) << plain.err;
    // Equal output shows that 100 is what the program uses when --amount is not given.
    EXPECT_EQ(hundred.out, plain.out);

    const VornRun flat =
        RunVorn(folder, pair + " --amount 0 --export-eq csv=" + folder.File("eq.csv") +
                            " --export-eq parametric=" + folder.File("eq.txt") + " --filters 3");
    ASSERT_EQ(flat.status, 0) << flat.err;
    const std::string csv = folder.Read("eq.csv");
    EXPECT_EQ(csv.rfind("Freq,Mono,Left,Right,Mid,Side\n", 0), 0u);
    EXPECT_NE(csv.find(",0.00,0.00,0.00,0.00,0.00\n"), std::string::npos);
    // No column after the frequency may start with a minus sign, so even -0.00 would fail.
    EXPECT_EQ(csv.find(",-"), std::string::npos) << "amount 0 leaves no gain";
    // With nothing to correct no filter is written, although --filters allows three.
    EXPECT_EQ(folder.Read("eq.txt"), "Preamp: 0.00 dB\n# RMS error 0.00 dB\n");
    const std::string key = "\"MSFlexGrid7\":[[\"Freq\",\"Mono\",\"Left\",\"Right\"],[";
    // If the key is missing, find gives npos and the sum wraps round to key.size() - 1, which the
    // assertion below catches.
    const size_t start = flat.out.find(key) + key.size();
    ASSERT_GT(start, key.size());
    const std::string firstBand = flat.out.substr(start, flat.out.find(']', start) - start);
    // The first row after the headings is the lowest band; its mono, left and right gains must all
    // read " 0".
    EXPECT_NE(firstBand.find("\",\" 0\",\" 0\",\" 0\""), std::string::npos) << firstBand;

    // Covers an unknown export kind, an empty file name, a value that is no number and values that
    // are not accepted. For --amount the range is -100 to 200, so -100.5 is just outside it.
    for (const char* bad :
         {" --export-eq png=x.png", " --export-eq csv=", " --taps 1000", " --filters 32", " --amount x",
          " --amount 500", " --amount -100.5", " --width 201", " --dynamics-amount 101"}) {
        const VornRun run = RunVorn(folder, pair + bad);
        EXPECT_EQ(WEXITSTATUS(run.status), 2) << bad;
    }
    const VornRun tooMuch = RunVorn(folder, pair + " --amount 500");
    EXPECT_NE(tooMuch.err.find("--amount needs a percentage from -100 to 200, not '500'"), std::string::npos)
        << tooMuch.err;
    // Wrong usage prints no JSON, even though --json was given.
    EXPECT_EQ(tooMuch.out, "");
}

}  // namespace
}  // namespace vorn
