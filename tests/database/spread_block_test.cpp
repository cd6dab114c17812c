/*
 * Checks the block that records, for each row and channel, the lowest and highest value among the
 * files of an average. The tests average small sets of files, read the result back and compare the
 * spread with values worked out by hand. Damaged blocks must leave the tables loaded and raise one
 * error. The block reader is also run by itself on loudness and spread blocks in both orders, and
 * a full data file must carry the range of its reference.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text_file.h"
#include "database/analyzer_file.h"
#include "database/end_blocks.h"
#include "database/spread_block.h"
#include "exports/full_data_file.h"
#include "support/reference_sets.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

using namespace vorn::testing;

// Two references apart by a channel-dependent step, averaged into "@set.vrn".
std::string AverageOfTwo(const TempFolder& folder) {
    // Left is flat at -30. Right climbs with the row from -31.99 in row 1 to -22 in row 1000, so a
    // shifted row or a swapped channel changes the figures.
    const std::string a = WriteComparisonFile(folder.File("@a.vrn"), AnalyzerContent{[](int row, int ch) {
                                                  return ch == kLeft ? -30.0 : -32.0 + row * 0.01;
                                              }});
    // Left is flat at -20 and right at -36.5, so this file holds the highest values on the left
    // and the lowest on the right.
    const std::string b = WriteComparisonFile(
        folder.File("@b.vrn"), AnalyzerContent{[](int, int ch) { return ch == kLeft ? -20.0 : -36.5; }});
    Workspace ws;
    FakeHost host;
    AverageInto(ws, host, AverageKind::kReference, {a, b}, folder.File("@set.vrn"));
    EXPECT_TRUE(ws.run.errorsRaised.empty());
    return folder.File("@set.vrn");
}

TEST(SpreadBlock, AnAverageKeepsTheLowestAndHighestOfItsFilesAfterItsEndLine) {
    TempFolder folder;
    const std::string set = AverageOfTwo(folder);
    const std::string content = folder.Read("@set.vrn");
    const size_t block = content.find("\r\nEND!\r\nSPREAD!\r\n");
    ASSERT_NE(block, std::string::npos);
    // After the file count each row gives lowest and highest for left, then for right. Right in
    // row 1 runs from -36.5 to -32 + 0.01 = -31.99, and in row 2 to -31.98.
    const std::string start = "\r\nEND!\r\nSPREAD!\r\n2\r\n-30 -20 -36.5 -31.99\r\n-30 -20 -36.5 -31.98\r\n";
    EXPECT_EQ(content.substr(block, start.size()), start);
    // These eight characters are the closing END! with its line ends, so nothing may follow the
    // block.
    EXPECT_EQ(content.substr(content.size() - 8), "\r\nEND!\r\n");
    Workspace ws;
    FakeHost host;
    ASSERT_TRUE(ReadAnalyzerFile(ws, host, set, AnalyzerReadMode::kFull));
    EXPECT_TRUE(ws.run.errorsRaised.empty());
    EXPECT_EQ(ws.range.buffer.files, 2);
    // Rows count from 1, so 1000 is the last one. Column 0 is left and column 1 right.
    EXPECT_EQ(ws.range.buffer.lowest[1000][0], -30);
    EXPECT_EQ(ws.range.buffer.highest[1000][0], -20);
    EXPECT_EQ(ws.range.buffer.lowest[1000][1], -36.5);
    EXPECT_EQ(ws.range.buffer.highest[1000][1], -22);
    // The table holds the mean of the decibel values, (-30 - 20) / 2 = -25. A mean of powers would
    // give about -22.6.
    EXPECT_EQ(ws.spectrum.Text(1000, kLeft, kBuffer), "-25");
    // A file without the block reads as before: no spread, no error, also after a file that had one.
    ASSERT_TRUE(ReadAnalyzerFile(ws, host, folder.File("@a.vrn"), AnalyzerReadMode::kFull));
    // The workspace still held the spread of two files, so the read must reset the count to 0,
    // which stands for no spread.
    EXPECT_EQ(ws.range.buffer.files, 0);
    EXPECT_TRUE(ws.run.errorsRaised.empty());
}

TEST(SpreadBlock, TheSpreadOfIdenticalFilesIsZero) {
    TempFolder folder;
    const std::string a = WriteComparisonFile(folder.File("@a.vrn"),
                                              AnalyzerContent{[](int row, int) { return -40 + row * 0.01; }});
    Workspace ws;
    FakeHost host;
    // The same path given three times counts as three files; duplicates are not merged.
    AverageInto(ws, host, AverageKind::kReference, {a, a, a}, folder.File("@same.vrn"));
    Workspace back;
    ASSERT_TRUE(ReadAnalyzerFile(back, host, folder.File("@same.vrn"), AnalyzerReadMode::kFull));
    EXPECT_EQ(back.range.buffer.files, 3);
    for (size_t row = 1; row <= 1000; ++row)
        for (size_t c = 0; c < 2; ++c)
            ASSERT_EQ(back.range.buffer.lowest[row][c], back.range.buffer.highest[row][c]) << row;
    // With no spread the lowest value is also the average: both are -40 + 7 = -33 in row 700.
    EXPECT_EQ(back.range.buffer.lowest[700][0], back.spectrum.Value(700, kLeft, kBuffer));
}

TEST(SpreadBlock, ADamagedBlockLoadsTheRestAndSaysWhy) {
    TempFolder folder;
    // AverageOfTwo returns a full path while Read takes a name inside the folder, so the folder's
    // part is cut off the front.
    const std::string good = folder.Read(AverageOfTwo(folder).substr(folder.Path().size()));
    const size_t block = good.find("SPREAD!");
    ASSERT_NE(block, std::string::npos);
    // Everything up to the marker, including the END! line of the tables, so that each damaged
    // tail starts where a real block would.
    const std::string tables = good.substr(0, block);
    std::string rows;
    // A full set of valid rows, so that a case fails for the fault it names and not for a lack of
    // rows.
    for (int row = 1; row <= 1000; ++row) rows += "-1 1 -2 2\r\n";
    // The rules broken here: a thousand rows, a count line above zero, four readable figures a
    // row, lowest not above highest, no huge values, END! after the last row, and one block of a
    // kind.
    const struct {
        const char* name;
        std::string tail;
    } cases[] = {
        {"cut in the rows", "SPREAD!\r\n2\r\n-1 1 -2 2\r\n"},
        {"no count", "SPREAD!\r\n-1 1 -2 2\r\n" + rows + "END!\r\n"},
        {"count zero", "SPREAD!\r\n0\r\n" + rows + "END!\r\n"},
        {"three figures", "SPREAD!\r\n2\r\n-1 1 -2\r\n" + rows + "END!\r\n"},
        {"lowest above highest", "SPREAD!\r\n2\r\n1 -1 -2 2\r\n" + rows + "END!\r\n"},
        {"not a number", "SPREAD!\r\n2\r\n-1 x -2 2\r\n" + rows + "END!\r\n"},
        {"huge", "SPREAD!\r\n2\r\n-1 1e300 -2 2\r\n" + rows + "END!\r\n"},
        {"no end", "SPREAD!\r\n2\r\n" + rows + "MORE\r\n"},
        {"twice", good.substr(block) + good.substr(block)},
    };
    FakeHost host;
    for (const auto& c : cases) {
        const std::string path = folder.Write("@damaged.vrn", tables + c.tail);
        Workspace ws;
        EXPECT_TRUE(ReadAnalyzerFile(ws, host, path, AnalyzerReadMode::kFull))
            << c.name << ": the load stands";
        EXPECT_EQ(ws.range.buffer.files, 0) << c.name;
        ASSERT_EQ(ws.run.errorsRaised.size(), 1u) << c.name;
        const std::string& error = ws.run.errorsRaised[0];
        // The message must begin with the path and then name one of the two block kinds. Either is
        // accepted, since the test does not fix which of them a given damage is put down to.
        const bool named = error.rfind(path + "  Reference range not read: ", 0) == 0 ||
                           error.rfind(path + "  Loudness figures not read: ", 0) == 0;
        EXPECT_TRUE(named) << c.name << ": " << error;
        // The averaged table was read before the damage and keeps its -25.
        EXPECT_EQ(ws.spectrum.Text(1000, kLeft, kBuffer), "-25") << c.name;
    }
}

TEST(SpreadBlock, TheReaderTakesLoudnessAndSpreadBlocksInEitherOrder) {
    // The lines end in a bare line feed here, while the files above use carriage return and line
    // feed, so the reader has to take both.
    std::string rows;
    for (int row = 1; row <= 1000; ++row) rows += "-1 1 -2.5 2\n";
    const std::string loudness = "LOUDNESS!\n-14.00\nn/a\nn/a\nn/a\nn/a\nn/a\nn/a\nn/a\nn/a\nn/a\nEND!\n";
    const std::string spread = "SPREAD!\n4\n" + rows + "END!\n";
    // The second order also has an empty line between the blocks, which must be skipped and not
    // taken as damage.
    for (const std::string& tail : {loudness + spread, spread + "\n" + loudness}) {
        FieldReader in(tail, kFileFieldLimits);
        // The two lists name the markers allowed for loudness and for spread blocks. Results are
        // stored under their marker.
        const EndBlocks blocks = ReadEndBlocks(in, {"LOUDNESS!"}, {kSpreadMarker});
        EXPECT_EQ(blocks.damage, "");
        ASSERT_EQ(blocks.loudness.count("LOUDNESS!"), 1u);
        EXPECT_EQ(blocks.loudness.at("LOUDNESS!").integrated, -14.0);
        ASSERT_EQ(blocks.spreads.count(kSpreadMarker), 1u);
        EXPECT_EQ(blocks.spreads.at(kSpreadMarker).files, 4);
        EXPECT_EQ(blocks.spreads.at(kSpreadMarker).lowest[1000][1], -2.5);
    }
    // A spread block where only loudness blocks may stand is damage, not a spread.
    FieldReader in(spread, kFileFieldLimits);
    const EndBlocks blocks = ReadEndBlocks(in, {"LOUDNESS!"}, {});
    EXPECT_NE(blocks.damage, "");
    EXPECT_TRUE(blocks.spreads.empty());
}

TEST(SpreadBlock, AFullDataFileKeepsTheReferenceRange) {
    TempFolder folder;
    const std::string set = AverageOfTwo(folder);
    const std::string mix = WriteComparisonFile(folder.File("mix.vrn"), FlatAt(-28));
    LoadedPair pair(mix, set);
    // Stops the test here if the reference came without a range, as the comparisons below would
    // then show nothing.
    ASSERT_EQ(pair.ws.range.reference.files, 2);
    const std::string content = FullDataFileContent(pair.ws, pair.host);
    EXPECT_NE(content.find("\r\nREFERENCE SPREAD!\r\n2\r\n"), std::string::npos);
    const std::string path = folder.Write("k.vfd", content);
    Workspace ws;
    FakeHost host;
    ASSERT_TRUE(ReadFullDataFields(ws, host, path));
    EXPECT_TRUE(ws.run.errorsRaised.empty());
    ASSERT_EQ(ws.range.reference.files, 2);
    // The first, a middle and the last row are enough to reveal a shift in the row numbering.
    for (size_t row : {1u, 500u, 1000u})
        for (size_t c = 0; c < 2; ++c) {
            // The reference keeps its range as below and above figures, unlike the buffer's lowest
            // and highest, and these have to come back from the file.
            EXPECT_NEAR(ws.range.reference.below[row][c], pair.ws.range.reference.below[row][c], 1e-9);
            EXPECT_NEAR(ws.range.reference.above[row][c], pair.ws.range.reference.above[row][c], 1e-9);
        }
    // A comparison with a single-file reference writes no spread block.
    LoadedPair single(mix, folder.File("@a.vrn"));
    // The search text is also the end of REFERENCE SPREAD!, so it rules out both forms of the
    // marker.
    EXPECT_EQ(FullDataFileContent(single.ws, single.host).find("SPREAD!"), std::string::npos);
}

}  // namespace
}  // namespace vorn
