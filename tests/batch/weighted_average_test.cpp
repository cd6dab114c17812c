/*
 * Averages analyzer files with a weight per file and checks the result through three routes: the
 * AverageInto helper, the command line's FILE=WEIGHT arguments and the weight box of the batch
 * window. A cell of the result is the sum of weight times value, divided by the sum of the
 * weights. Most inputs are flat spectra, so one cell is enough to verify a whole table by hand.
 * Saved averages are read back into a fresh workspace, which proves what the file holds and not
 * just what memory held.
 */
#include <gtest/gtest.h>

#include <string>

#include "batch/batch_runner.h"
#include "database/analyzer_file.h"
#include "database/database_fixture.h"
#include "support/reference_sets.h"
#include "support/run_vorn.h"
#include "support/temp_folder.h"

namespace vorn::testing {
namespace {

TEST(WeightedAverage, WeightsOfOneReproduceTheUnweightedAverageByteForByte) {
    TempFolder folder;
    // The small step per row gives values with many decimals, so a weighted path that rounds
    // differently would show up in the saved text. Right lies 0.4 above Left to keep the channels
    // distinguishable.
    const std::string a = WriteComparisonFile(folder.File("a.vrn"), AnalyzerContent{[](int row, int ch) {
                                                  return -31.37 + row * 0.0123 + (ch == kRight ? 0.4 : 0);
                                              }});
    const std::string b = WriteComparisonFile(folder.File("b.vrn"), FlatAt(-27.11));
    const std::string c = WriteComparisonFile(
        folder.File("c.vrn"), AnalyzerContent{[](int row, int) { return -40 + (row % 7) * 1.33; }});
    Workspace plain, weighted;
    FakeHost host;
    AverageInto(plain, host, AverageKind::kSource, {a, b, c}, folder.File("avg.vrn"));
    // The weighted run below writes to the same path, so this result must be read before it is
    // overwritten.
    const std::string unweighted = folder.Read("avg.vrn");
    AverageInto(weighted, host, AverageKind::kSource, {a, b, c}, folder.File("avg.vrn"), {1, 1, 1});
    EXPECT_TRUE(folder.Read("avg.vrn") == unweighted);
    // The command line: FILE=1 is FILE.
    const VornRun one =
        RunVorn(folder, "average --source " + a + "=1 " + b + "=1 " + c + " --out " + folder.File("one.vrn"));
    ASSERT_EQ(one.status, 0) << one.err;
    const VornRun none =
        RunVorn(folder, "average --source " + a + " " + b + " " + c + " --out " + folder.File("none.vrn"));
    ASSERT_EQ(none.status, 0) << none.err;
    const std::string withWeights = folder.Read("one.vrn"), without = folder.Read("none.vrn");
    // The files differ only in the date line the save writes.
    const size_t tables = without.find("\r\nBUFFER!\r\n");
    // Without this stop a missing marker would make substr throw on npos instead of failing with a
    // clear message. Comparing from the marker on leaves out the date line above it.
    ASSERT_NE(tables, std::string::npos);
    EXPECT_EQ(withWeights.substr(withWeights.find("\r\nBUFFER!\r\n")), without.substr(tables));
}

TEST(WeightedAverage, EachCellIsTheWeightedMeanWithTheUsualTexts) {
    TempFolder folder;
    AnalyzerContent loud = FlatAt(-20);
    loud.signalLevel = -40;
    AnalyzerContent quiet = FlatAt(-30);
    quiet.signalLevel = -50;
    const std::string a = WriteComparisonFile(folder.File("a.vrn"), loud);
    const std::string b = WriteComparisonFile(folder.File("b.vrn"), quiet);
    // For weights 3 and 1 the spectrum is (3 x -20 - 30) / 4 = -22.5 and the signal (3 x -40 - 50)
    // / 4 = -42.5. The pair 0.5 and 0.5 shows that the divisor is the sum of the weights, not the
    // number of files. Texts carry at most two decimals: -80 / 3 becomes -26.67.
    const struct {
        double weightA, weightB;
        const char* spectrum;
        const char* signal;
    } cases[] = {{3, 1, "-22.5", "-42.5"},
                 {1, 2, "-26.67", "-46.67"},
                 {0.5, 0.5, "-25", "-45"},
                 {1e-3, 1, "-29.99", "-49.99"}};
    for (const auto& c : cases) {
        Workspace ws;
        FakeHost host;
        AverageInto(ws, host, AverageKind::kSource, {a, b}, folder.File("avg.vrn"), {c.weightA, c.weightB});
        ASSERT_TRUE(ws.run.errorsRaised.empty()) << c.weightA;
        Workspace back;
        ASSERT_TRUE(ReadAnalyzerFile(back, host, folder.File("avg.vrn"), AnalyzerReadMode::kFull));
        EXPECT_EQ(back.spectrum.Text(400, kLeft, kBuffer), c.spectrum) << c.weightA << ":" << c.weightB;
        EXPECT_EQ(back.spectrum.Text(1000, kRight, kBuffer), c.spectrum) << c.weightA << ":" << c.weightB;
        EXPECT_EQ(back.signals.Text(400, kRmsLeft, kSignalBuffer), c.signal) << c.weightA << ":" << c.weightB;
        // The spread is that of the files, whatever their weights.
        EXPECT_EQ(back.range.buffer.lowest[400][0], -30);
        EXPECT_EQ(back.range.buffer.highest[400][0], -20);
    }
}

TEST(WeightedAverage, TheCommandLineRefusesWeightsThatAreNotAboveZero) {
    TempFolder folder;
    const std::string a = WriteComparisonFile(folder.File("@a.vrn"), FlatAt(-20));
    const std::string b = WriteComparisonFile(folder.File("@b.vrn"), FlatAt(-30));
    // The value 1e9 gets the same refusal as the others.
    for (const std::string weight : {"0", "-1", "two", "", "1e9"}) {
        const VornRun run = RunVorn(folder, "average --reference " + a + "=" + weight + " " + b + " --out " +
                                                folder.File("@set.vrn"));
        // The status is in the form of a POSIX wait status, with the exit code in the byte above
        // the lowest one.
        EXPECT_EQ(run.status >> 8, 2) << weight;
        EXPECT_NE(run.err.find("vorn average: the weight of " + a + " must be a number above 0"),
                  std::string::npos)
            << weight << ": " << run.err;
        // The weights are checked before any output is written, so a refused run leaves no file
        // behind.
        EXPECT_FALSE(std::filesystem::exists(folder.File("@set.vrn"))) << weight;
    }
    const VornRun run =
        RunVorn(folder, "average --reference " + a + "=2 " + b + "=0.5 --out " + folder.File("@set.vrn"));
    ASSERT_EQ(run.status, 0) << run.err;
    Workspace ws;
    FakeHost host;
    ASSERT_TRUE(ReadAnalyzerFile(ws, host, folder.File("@set.vrn"), AnalyzerReadMode::kFull));
    // (2 x -20 + 0.5 x -30) / 2.5 = -22.
    EXPECT_EQ(ws.spectrum.Text(10, kLeft, kBuffer), "-22");
}

// Finds listing rows by file name, so the tests do not rely on the order in which the folder is
// listed.
class AverageWeightsInTheWindow : public DatabaseTest {
  protected:
    // The search starts at 1 to skip the heading row, and -1 means that the name is not listed.
    int RowOf(const std::string& name) {
        for (int r = 1; r < Listing().Rows(); ++r)
            if (Listing().Text(r, 1) == name) return r;
        return -1;
    }
    // The row must be set before the click runs, since the handler is given no row of its own. The
    // file has to be in the listing already.
    void Select(const std::string& name) {
        Listing().row = RowOf(name);
        Run("MSFlexGrid2_Click");
    }
};

TEST_F(AverageWeightsInTheWindow, SetWeightGivesTheSelectedFileItsWeightAndRefusesBadOnes) {
    WriteFile(References() + "@r1.vrn", AnalyzerFileText({}, -20, -20, -20));
    WriteFile(References() + "@r2.vrn", AnalyzerFileText({}, -30, -30, -30));
    Choose("ReferenceCheck");
    Select("@r1.vrn");
    // Errors pile up over the rounds, so the newest one is compared. It quotes the rejected text,
    // which ties it to this round.
    for (const char* bad : {"0", "-2", "heavy"}) {
        ws.ui.Text("AverageWeight1") = bad;
        Run("SetWeight1_Click");
        ASSERT_FALSE(ws.run.errorsRaised.empty()) << bad;
        EXPECT_EQ(ws.run.errorsRaised.back(),
                  std::string("The weight of @r1.vrn must be a number above 0, not '") + bad + "'.");
    }
    ws.run.errorsRaised.clear();
    ws.ui.Text("AverageWeight1") = "4";
    Run("SetWeight1_Click");
    EXPECT_TRUE(ws.run.errorsRaised.empty());
    EXPECT_EQ(ws.ui.Text("WeightsLabel"), "Weights: @r1.vrn=4");
    // Both files have to be marked to enter the average. It then comes to (4 x -20 - 30) / 5 =
    // -22, where equal weights would give -25.
    Run("MarkAll1_Click");
    host.AnswerDialog(References() + "@avg.vrn");
    RunAverageBatch(ws, host, AverageKind::kReference);
    EXPECT_EQ(ws.spectrum.Text(3, kLeft, kBuffer), "-22");
    // Back to 1: the file leaves the list and weighs as any other.
    Select("@r1.vrn");
    ws.ui.Text("AverageWeight1") = "1";
    Run("SetWeight1_Click");
    EXPECT_EQ(ws.ui.Text("WeightsLabel"), "");
}

}  // namespace
}  // namespace vorn::testing
