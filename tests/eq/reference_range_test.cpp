/*
 * Checks how the spread of several averaged references turns the EQ suggestion into the distance
 * to the nearest edge of that spread. RangeFiles writes the references, their average and a mix to
 * a temporary folder; the tests then load the mix against the average, or run the compare command
 * on the same files. The range is first checked as bare arithmetic, then through the suggestion,
 * the EQ Final and the spectrum chart, and last in the JSON output. Levels are chosen so that the
 * expected distances and row counts can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "charts/chart_names.h"
#include "core/command_map.h"
#include "eq/comparison_fixture.h"
#include "eq/reference_range.h"
#include "support/reference_sets.h"
#include "support/run_vorn.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

using namespace vorn::testing;

TEST(ReferenceRange, TheSuggestionBecomesTheDistanceToTheNearestEdge) {
    // The edges are given relative to the reference mean, while the suggestion is the mean minus
    // the source, so the signs are mirrored: edges -3 and 4 leave suggestions from -4 to 3 at
    // zero. A suggestion of 4 is therefore 1 outside, and -6 is 2 outside on the other side.
    const struct {
        double suggestion, below, above, expected;
    } cases[] = {
        {0, 0, 0, 0},  {5, 0, 0, 5},    {-5, 0, 0, -5},      // no spread: the suggestion itself
        {2, -3, 4, 0}, {3, -3, 4, 0},   {-4, -3, 4, 0},      // inside, edges included
        {4, -3, 4, 1}, {-6, -3, 4, -2}, {-4.5, -1, 0.5, -4}  // outside: to the nearest edge
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(DistanceOutsideRange(c.suggestion, c.below, c.above), c.expected)
            << c.suggestion << " in " << c.below << ".." << c.above;
}

// A folder with references of a shaped spectrum at several levels, their average "@set.vrn" and a mix.
struct RangeFiles {
    // Each offset gives one reference file. The average must be made after all of them are
    // written, since AverageInto reads them by path.
    explicit RangeFiles(std::vector<double> offsets, double mixOffset = -3) {
        std::vector<std::string> paths;
        for (size_t i = 0; i < offsets.size(); ++i) {
            const double offset = offsets[i];
            paths.push_back(WriteComparisonFile(folder.File("@r" + std::to_string(i) + ".vrn"),
                                                AnalyzerContent{[offset](int row, int ch) {
                                                    return RoundToDecimals(Shaped(row, ch, offset), 2);
                                                }}));
        }
        Workspace ws;
        FakeHost host;
        AverageInto(ws, host, AverageKind::kReference, paths, folder.File("@set.vrn"));
        // The mix has the same shape as the references, so only its offset and the 8 dB step above
        // row 600 separate them.
        mix = WriteComparisonFile(folder.File("mix.vrn"), AnalyzerContent{[mixOffset](int row, int ch) {
                                      return RoundToDecimals(Shaped(row, ch, mixOffset) + (row > 600 ? 8 : 0),
                                                             2);
                                  }});
    }
    TempFolder folder;
    std::string mix;
};

// The texts of a column over rows 1..1000, both channels.
std::string ColumnTexts(const Workspace& ws, int column) {
    // The separators keep neighbouring texts apart; without them "1" and "23" would compare equal
    // to "12" and "3".
    std::string texts;
    for (int row = 1; row <= 1000; ++row)
        texts += ws.spectrum.Text(row, kLeft, column) + "|" + ws.spectrum.Text(row, kRight, column) + "\n";
    return texts;
}

// Runs the command by its name through the command map, so the map entry is tested along with the
// handler. The toggle is set first so that the command finds its new state.
void ClickOutsideRange(LoadedPair& pair, bool on) {
    pair.ws.ui.Value("OutsideRange") = on ? 1 : 0;
    BuildCommandMap().Run("OutsideRange_Click", pair.ws, pair.host);
}

// Equal references give a range of zero width, so the distance to the edge is the suggestion
// itself. This must also hold while an automatic mode shifts the levels.
TEST(ReferenceRange, IdenticalReferencesLeaveTheSuggestionAsItWas) {
    RangeFiles files({0, 0, 0});
    for (const char* deviation : {"AutoDiviation", "AutoDiviation1"}) {
        LoadedPair pair(files.mix, files.folder.File("@set.vrn"), [deviation](Workspace& ws) {
            // Clearing this first leaves only AutoDiviation1 on in the second pass; in the first
            // pass the next line turns it on again.
            ws.ui.Value("AutoDiviation") = 0;
            ws.ui.Value(deviation) = 1;
        });
        // Switching off first makes the texts saved below the plain suggestion, whatever state the
        // toggle started in.
        ClickOutsideRange(pair, false);
        ASSERT_EQ(pair.ws.range.reference.files, 3);
        const std::string suggestion = ColumnTexts(pair.ws, kEQS), final = ColumnTexts(pair.ws, kEQF);
        ClickOutsideRange(pair, true);
        EXPECT_EQ(ColumnTexts(pair.ws, kEQS), suggestion) << deviation;
        EXPECT_EQ(ColumnTexts(pair.ws, kEQF), final) << deviation;
        // With no width, nearly any difference puts a row outside, even though the curves do not
        // change.
        EXPECT_GT(pair.ws.range.rowsOutside, 900) << deviation;
    }
}

TEST(ReferenceRange, ASourceInsideTheRangeGetsAFlatCurve) {
    // References 6 dB apart; the mix lies between them except where its 8 dB shelf lifts it out.
    RangeFiles files({-6, 0}, -3);
    LoadedPair pair(files.mix, files.folder.File("@set.vrn"),
                    [](Workspace& ws) { ws.ui.Value("AutoDiviation") = 0; });
    ClickOutsideRange(pair, false);
    // Levels are stored with two decimals, hence the tolerance of 0.02.
    EXPECT_NEAR(pair.ws.spectrum.Value(300, kLeft, kEQS), 0, 0.02);  // the mean of the two, at the mix
    EXPECT_NEAR(pair.ws.spectrum.Value(800, kLeft, kEQS), -8, 0.02);
    ClickOutsideRange(pair, true);
    for (int row = 1; row <= 600; ++row)
        for (int channel : {kLeft, kRight}) ASSERT_EQ(pair.ws.spectrum.Value(row, channel, kEQS), 0) << row;
    // Above the shelf the mix is 8 dB over the mean, 5 dB over the highest reference.
    EXPECT_NEAR(pair.ws.spectrum.Value(800, kLeft, kEQS), -5, 0.02);
    EXPECT_NEAR(pair.ws.spectrum.Value(800, kRight, kEQS), -5, 0.02);
    // Rows 601 to 1000 carry the step, which makes 400.
    EXPECT_EQ(pair.ws.range.rowsOutside, 400);
    // The EQ Final follows: flat far below the shelf.
    EXPECT_NEAR(pair.ws.spectrum.Value(100, kLeft, kEQF), 0, 1e-9);
    // The spectrum chart shades the range behind the reference curves, before them in the display list.
    const Canvas& chart = pair.ws.ui.CanvasOf(chart::kSpectrum);
    const Rgb shade = MakeRgb(176, 232, 176);
    // The list size means "not found", so a chart without shading fails the order check below too.
    size_t firstShade = chart.ops.size(), shades = 0;
    for (size_t i = 0; i < chart.ops.size(); ++i)
        if (chart.ops[i].color == shade) {
            firstShade = std::min(firstShade, i);
            ++shades;
        }
    // One shading mark is drawn for each of the 1000 rows.
    EXPECT_EQ(shades, 1000u);
    size_t firstReference = chart.ops.size();
    for (size_t i = 0; i < chart.ops.size(); ++i)
        if (chart.ops[i].color == MakeRgb(0, 255, 0)) firstReference = std::min(firstReference, i);
    EXPECT_LT(firstShade, firstReference);
}

TEST(ReferenceRange, CompareReportsTheRangeOnlyWhenThereIsOne) {
    RangeFiles files({-6, 0}, -3);
    const std::string set = files.folder.File("@set.vrn");
    const VornRun plain =
        RunVorn(files.folder, "compare " + files.mix + " " + files.folder.File("@r0.vrn") + " --json");
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.out.find("ReferenceRange"), std::string::npos);
    // A single reference has no spread, so all 1000 rows count as outside once the option asks for
    // the range.
    const VornRun single = RunVorn(files.folder, "compare " + files.mix + " " + files.folder.File("@r0.vrn") +
                                                     " --json --outside-range");
    EXPECT_NE(single.out.find(",\"ReferenceRange\":{\"Files\":1,\"RowsOutside\":1000},\"ErrorMessages\""),
              std::string::npos)
        << single.out.substr(0, 200);
    // With the deviation off the levels stay as written, which gives the same 400 rows as the test
    // above.
    const VornRun inside =
        RunVorn(files.folder, "compare " + files.mix + " " + set + " --json --deviation off --outside-range");
    ASSERT_EQ(inside.status, 0) << inside.err;
    EXPECT_NE(inside.out.find("\"ReferenceRange\":{\"Files\":2,\"RowsOutside\":400}"), std::string::npos);
    // Without the option the suggestion is the whole difference, and the range is still reported.
    const VornRun whole =
        RunVorn(files.folder, "compare " + files.mix + " " + set + " --json --deviation off");
    EXPECT_NE(whole.out.find("\"ReferenceRange\":{\"Files\":2,\"RowsOutside\":400}"), std::string::npos);
    // Both runs report the same range, so the comparison starts at the first grid, where the
    // option must change the values. If that key were absent, substr would throw and fail the
    // test.
    EXPECT_NE(inside.out.substr(inside.out.find("\"MSFlexGrid1\"")),
              whole.out.substr(whole.out.find("\"MSFlexGrid1\"")));
}

}  // namespace
}  // namespace vorn
