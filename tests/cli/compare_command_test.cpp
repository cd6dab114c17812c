/*
 * Runs the compare command on two generated analyzer files and checks what it prints, what it
 * writes and how it fails. The fixture makes a source and a reference with different level
 * patterns, so the comparison has real differences to report. Tests then vary the options, the
 * output form or the inputs, and look at stdout, stderr and the status separately. The status is a
 * raw wait status, so the exit code is found with a shift by 8: 1 for a failed run, 2 for wrong
 * usage.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "eq/comparison_files.h"
#include "support/run_vorn.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

using testing::RunVorn;
using testing::VornRun;

class CompareCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        // The level changes with row and channel: row 20, channel 1 gives -40 + 3 + 1 = -36.
        source = testing::WriteComparisonFile(
            folder.File("mix.vrn"), {[](int row, int channel) { return -40 + row % 17 + channel; }, -30});
        // The reference is the same in all channels and stays between -33 and -31: row 7 gives -33
        // + 2 * 0.5 = -32.
        reference = testing::WriteComparisonFile(
            folder.File("master.vrn"), {[](int row, int) { return -33 + row % 5 * 0.5; }, -20, "Ann", true});
    }
    testing::TempFolder folder;
    std::string source, reference;
};

TEST_F(CompareCommand, JsonHoldsTheComparisonKeyedByControlName) {
    const VornRun run = RunVorn(folder, "compare " + source + " " + reference + " --json");
    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_FALSE(run.out.empty());
    EXPECT_EQ(run.out.front(), '{');
    // The object must be the last thing on stdout, followed by a single line feed.
    EXPECT_EQ(run.out.substr(run.out.size() - 2), "}\n");
    // The parts are searched as text, so the exact spelling counts, including the leading space in
    // values such as " 9". The last part shows that ErrorMessages is the final key and is empty.
    for (const std::string& part :
         {"\"Chart1Label\":\"Source : " + source + "\"", "\"Chart2Label\":\"Reference : " + reference + "\"",
          std::string("\"Chart7label\":\"EQ Final : Parametric Equalizer\""),
          std::string("\"QFinal\":\" 9\""), std::string("\"Qmulti\":\"20000\""),
          std::string("\"Multiband1\":\"120\""),
          std::string("\"PluginBandsLabel\":\"Standard 31 Band Graphic Equalizer\""),
          std::string("\"MSFlexGrid7\":[[\"Freq\",\"Mono\",\"Left\",\"Right\"],[\" 20\","),
          std::string("\"MSFlexGrid8\":[[\"Freq\",\"Mono\",\"Left\",\"Right\"],[\"5.25\","),
          std::string("\"ErrorMessages\":[]}")})
        EXPECT_NE(run.out.find(part), std::string::npos) << part;
}

TEST_F(CompareCommand, OptionsReachTheirBoxesAndCommands) {
    const std::string data = folder.File("all.vfd");
    // Each option ends up in the control that carries its value. A --qfinal of 0 is raised to .1,
    // the third crossover becomes Multiband3, and the keys layout has 86 bands that start at 27.
    const VornRun run =
        RunVorn(folder, "compare " + source + " " + reference +
                            " --qfinal 0 --qmulti 3 --crossovers 100,1000,9000 --deviation reference"
                            " --layout keys --json --full-data " +
                            data);
    EXPECT_EQ(run.status, 0) << run.err;
    for (const char* part :
         {"\"QFinal\":\" .1\"", "\"Qmulti\":\"3\"", "\"Multiband3\":\"9000\"", "\"DFG\":\"0\"",
          "\"PluginBandsLabel\":\"Keys 86 Band Graphic Equalizer\"", "[\" 27\","})
        EXPECT_NE(run.out.find(part), std::string::npos) << part;
    // rfind with position 0 matches only at the very start, so this tests the file's first line.
    EXPECT_EQ(folder.Read("all.vfd").rfind("VORN DATA FILE 1.0\r\n", 0), 0u);
}

TEST_F(CompareCommand, TextSummaryAndErrors) {
    VornRun run = RunVorn(folder, "compare " + source + " " + reference + " --layout sonic10");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Sonic Foundry Plugin 10 Band Graphic Equalizer"), std::string::npos);
    // Each heading is set to the right in a column ten characters wide.
    EXPECT_NE(run.out.find("      Freq      Mono      Left     Right\n"), std::string::npos);

    // With --json a failed load still prints the JSON, so the message appears both in it and on
    // stderr.
    run = RunVorn(folder, "compare " + source + " " + folder.File("missing.vrn") + " --json");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.out.find("\"ErrorMessages\":[\"" + folder.File("missing.vrn")), std::string::npos);
    EXPECT_NE(run.err.find(folder.File("missing.vrn")), std::string::npos);

    for (const std::string& bad :
         {std::string("--layout nine"), std::string("--qfinal x"), std::string("--crossovers 1,2"),
          std::string("--deviation up"), std::string("--frobnicate 1"), std::string("--json")}) {
        // For --json the reference is left out, which makes the missing second file the error; the
        // other cases keep both files and break one option.
        run = RunVorn(folder, "compare " + source + (bad == "--json" ? "" : " " + reference) + " " + bad);
        EXPECT_EQ(run.status >> 8, 2) << bad;
        EXPECT_TRUE(run.out.empty()) << bad;
        EXPECT_NE(run.err.find("vorn compare: "), std::string::npos) << bad;
    }
}

// A compare whose source or reference does not load writes none of the files asked for, leaves the
// files already there as they were and names each file it did not write.
TEST_F(CompareCommand, AFailedLoadWritesNoneOfTheRequestedFiles) {
    const std::string outputs = " --full-data " + folder.File("k.vfd") + " --document " +
                                folder.File("d.txt") + " --firium " + folder.File("p.frm") +
                                " --snapshot spectrum=" + folder.File("s.bmp");
    // This good run creates the files whose contents must survive the failing runs below.
    VornRun run = RunVorn(folder, "compare " + source + " " + reference + outputs);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string goodData = folder.Read("k.vfd");
    const std::string goodDocument = folder.Read("d.txt");
    ASSERT_FALSE(goodData.empty());
    std::filesystem::create_directory(folder.File("folder"));
    // The third line is 60 << 20 = 62914560 characters long, far over the limit of 4096 bytes that
    // the expected message names.
    const std::string longLine =
        folder.Write("long.vrn", "VORN ANALYZER FILE 1.2\r\nf.wav\r\n" + std::string(60 << 20, 'a') + "\r\n");
    struct Case {
        std::string args;
        std::string error;
    };
    const Case cases[] = {
        {folder.File("nosuch.vrn") + " " + reference, folder.File("nosuch.vrn") + "  File not found.\n"},
        {source + " " + folder.File("folder"),
         "Loadinf " + folder.File("folder") + "  is not Correct. (Is a directory)\n"},
        {longLine + " " + reference, longLine + "  Line 3 is longer than 4096 bytes.\n"},
    };
    for (const Case& c : cases) {
        // The preset is removed before each case, so finding none afterwards proves that the run
        // did not write it.
        std::filesystem::remove(folder.File("p.frm"));
        run = RunVorn(folder, "compare " + c.args + outputs);
        EXPECT_EQ(run.status >> 8, 1) << c.args;
        // The whole of stderr is compared: the load error first, then one line per output. The
        // order is fixed by the program, not by the command line, as the snapshot is given last
        // but is reported before the preset.
        EXPECT_EQ(run.err, c.error + "vorn compare: not written, the source or the reference did not load: " +
                               folder.File("k.vfd") +
                               " (full data)\n"
                               "vorn compare: not written, the source or the reference did not load: " +
                               folder.File("d.txt") +
                               " (document)\n"
                               "vorn compare: not written, the source or the reference did not load: " +
                               folder.File("s.bmp") +
                               " (snapshot)\n"
                               "vorn compare: not written, the source or the reference did not load: " +
                               folder.File("p.frm") + " (Firium preset)\n")
            << c.args;
        EXPECT_EQ(folder.Read("k.vfd"), goodData) << c.args;
        EXPECT_EQ(folder.Read("d.txt"), goodDocument) << c.args;
        EXPECT_FALSE(std::filesystem::exists(folder.File("p.frm"))) << c.args;
    }
}

// A save that fails says why, once: an import into ".." and a program folder whose default layout file
// is a folder (read and written at every layout change).
TEST_F(CompareCommand, ErrorsSayWhyOnceEach) {
    const std::string home = folder.File("home");
    // This creates the home folder too. Reading the path as a file fails, and so does putting a
    // new file in its place.
    std::filesystem::create_directories(home + "/UserEQpreset.vue");
    VornRun run = RunVorn(folder, "compare " + source + " " + reference + " --layout keys");
    EXPECT_EQ(run.status >> 8, 1);
    // Comparing the full text catches a message that is printed twice.
    EXPECT_EQ(run.err, home + "/UserEQpreset.vue  File not found or unreadable. (is a folder)\n" + home +
                           "/UserEQpreset.vue  File could not be written. cannot replace " + home +
                           "/UserEQpreset.vue: Is a directory\n");
}

}  // namespace
}  // namespace vorn
