/*
 * Exercises saving and loading of analyzer files by sending a known analysis through a real file.
 * Saving writes the Buffer columns and text boxes as a fixed sequence of lines; reading fills them
 * again in file order, so a failure midway leaves earlier rows new and later rows as they were. A
 * full read also runs RecalcSignals, which changes signal values, and the test data is shaped
 * around that. Errors are checked through ws.run and the messages collected by FakeHost.
 */
#include "database/analyzer_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/number_text.h"
#include "core/workspace.h"
#include "support/fake_host.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

using testing::FakeHost;
using testing::TempFolder;

std::vector<std::string> SplitLines(const std::string& content) {
    std::vector<std::string> lines;
    size_t start = 0;
    // The loop stops once start reaches the end, so a closing line end adds no extra entry, while
    // empty lines in the middle are kept. That makes the line counts below exact.
    while (start < content.size()) {
        const size_t end = content.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(content.substr(start));
            break;
        }
        lines.push_back(content.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// A workspace whose Buffer columns and text boxes hold a recognisable analysis. Signal rows are equal
// within each block of three so that the smoothing after a read leaves them unchanged.
void FillAnalysis(Workspace& ws) {
    ws.ui.Text("NewFileName1") = "Song";
    ws.ui.Text("NewArtistName1") = "Artist";
    ws.ui.Text("NewAlbumName1") = "Album";
    ws.ui.Text("NewSongName1") = "Title";
    ws.ui.Text("NewStyleName1") = "Rock";
    ws.ui.Text("NewDateName1") = "12-11-2026  18:46:05";
    ws.ui.Text("VRNtext1") = "Mastered loud";
    for (int row = 1; row <= 1000; ++row) {
        ws.spectrum.SetNumber(row, kFrequency, kBuffer, FreqTable::Frequency(row));
        ws.spectrum.SetNumber(row, kLeft, kBuffer, -40 - row / 100.0);
        ws.spectrum.SetNumber(row, kRight, kBuffer, row % 7 == 0 ? 0.5 : -row / 3.0);
    }
    for (int row = 1; row <= 1000; ++row) {
        // Rows 1 to 3 give block 0, rows 4 to 6 block 1, and row 1000 stands alone in block 333.
        // The blocks match the groups RecalcSignals averages, and equal values average to
        // themselves.
        const int block = (row - 1) / 3;
        ws.signals.SetText(row, kRmsLeft, kSignalBuffer, PatternText(-10 - block / 10.0, "##.00"));
        ws.signals.SetText(row, kRmsRight, kSignalBuffer, PatternText(-0.5, "##.00"));
        ws.signals.SetText(row, kBbLeft, kSignalBuffer, PatternText(-20 - block / 4.0, "##.00"));
        ws.signals.SetText(row, kBbRight, kSignalBuffer, PatternText(block % 2 ? -240 : 0, "##.00"));
    }
}

std::string SavedAnalysis(const TempFolder& folder, const std::string& name = "song.vrn") {
    Workspace ws;
    FakeHost host;
    FillAnalysis(ws);
    // An ASSERT macro returns without a value on failure and so cannot be used in a function that
    // returns a string; a failed save is recorded and the test goes on.
    EXPECT_TRUE(SaveAnalyzerFile(ws, host, folder.File(name)));
    return folder.File(name);
}

TEST(AnalyzerFile, SavedFileHasTheFixedLayout) {
    TempFolder folder;
    const std::string path = SavedAnalysis(folder);
    const std::string content = folder.Read("song.vrn");
    ASSERT_EQ(content.substr(content.size() - 2), "\r\n");
    const std::vector<std::string> lines = SplitLines(content);
    ASSERT_EQ(lines.size(), 7024u);
    const std::vector<std::pair<int, std::string>> expected = {
        {1, "VORN ANALYZER FILE 1.2"},
        {2, "Song"},
        {7, "12-11-2026  18:46:05"},
        {8, "TEXT!"},
        {9, "Mastered loud"},
        {10, "BUFFER!"},
        {11, " 1002 "},
        {12, " 4 "},
        {13, ""},  // row 0 was never filled: empty edge lines
        {16, " 5.25"},
        {17, "-40.01"},
        {18, "-.33"},
        {3013, " 20000"},
        {3016, ""},  // row 1001
        {3019, "SIGNALS!"},
        {3020, ""},
        {3024, "-10.00"},
        {3025, "-.50"},
        {3026, "-20.00"},
        {3027, ".00"},
        {7024, "END!"},
    };
    for (const auto& [line, text] : expected) EXPECT_EQ(lines[static_cast<size_t>(line - 1)], text) << line;
}

TEST(AnalyzerFile, ReadBackGivesEqualNumbersAndDropsLeadingBlanks) {
    TempFolder folder;
    const std::string path = SavedAnalysis(folder);
    Workspace original;
    FillAnalysis(original);

    Workspace ws;
    FakeHost host;
    ASSERT_TRUE(ReadAnalyzerFile(ws, host, path, AnalyzerReadMode::kFull));
    EXPECT_TRUE(ws.run.errorsRaised.empty());
    // Numbers are compared, not texts, because the reader drops the blank that SetNumber puts
    // before positive values. Signal rows 0 and 1001 are left out: the original has them empty,
    // while smoothing fills them with copies.
    for (int row = 1; row <= 1000; ++row) {
        for (int channel : {kFrequency, kLeft, kRight})
            ASSERT_EQ(ws.spectrum.Value(row, channel, kBuffer),
                      original.spectrum.Value(row, channel, kBuffer))
                << row;
        for (int signal : {kRmsLeft, kRmsRight, kBbLeft, kBbRight})
            ASSERT_EQ(ws.signals.Value(row, signal, kSignalBuffer),
                      original.signals.Value(row, signal, kSignalBuffer))
                << row;
    }
    EXPECT_EQ(ws.spectrum.Text(1, kFrequency, kBuffer), "5.25");
    EXPECT_EQ(ws.spectrum.Text(0, kLeft, kBuffer), "");
    EXPECT_EQ(ws.ui.Text("VORNver"), "VORN ANALYZER FILE 1.2");
    const std::vector<std::string> texts = {
        "Song", "Artist", "Album", "Title", "Rock", "12-11-2026  18:46:05", "Mastered loud"};
    const std::vector<std::string> boxes = {"NewFileName1", "NewArtistName1", "NewAlbumName1",
                                            "NewSongName1", "NewStyleName1",  "NewDateName1",
                                            "VRNtext1"};
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(ws.ui.Text(boxes[i]), texts[i]);
        EXPECT_EQ(ws.bufferInfo.At(kBuffer, static_cast<int>(i) + 1), texts[i]);
    }
    // The smoothing ran: edge rows are copies.
    EXPECT_EQ(ws.signals.Value(0, kBbLeft, kSignalBuffer), ws.signals.Value(1, kBbLeft, kSignalBuffer));
    EXPECT_EQ(ws.signals.Text(1001, kRmsLeft, kSignalBuffer), ws.signals.Text(1000, kRmsLeft, kSignalBuffer));

    // Saving what was read and reading it again changes no number.
    ASSERT_TRUE(SaveAnalyzerFile(ws, host, folder.File("again.vrn")));
    Workspace again;
    ASSERT_TRUE(ReadAnalyzerFile(again, host, folder.File("again.vrn"), AnalyzerReadMode::kFull));
    // On this second trip the texts themselves must agree, including the empty edge rows 0 and
    // 1001.
    for (int row = 0; row <= 1001; ++row)
        ASSERT_EQ(again.spectrum.Text(row, kLeft, kBuffer), ws.spectrum.Text(row, kLeft, kBuffer));
}

TEST(AnalyzerFile, FileWithoutTextSectionKeepsTheInfoBox) {
    TempFolder folder;
    std::string content = folder.Read(std::filesystem::path(SavedAnalysis(folder)).filename().string());
    const size_t text = content.find("TEXT!\r\nMastered loud\r\n");
    content.erase(text, std::string("TEXT!\r\nMastered loud\r\n").size());
    const std::string path = folder.Write("old.vrn", content);

    Workspace ws;
    FakeHost host;
    ws.ui.Text("VRNtext1") = "kept";
    ASSERT_TRUE(ReadAnalyzerFile(ws, host, path, AnalyzerReadMode::kFull));
    EXPECT_EQ(ws.ui.Text("VRNtext1"), "kept");
    // The info table takes its entry from the text box, so without a TEXT! section it receives the
    // text that was there before the read.
    EXPECT_EQ(ws.bufferInfo.At(kBuffer, kInfoText), "kept");
    EXPECT_EQ(ws.spectrum.Text(500, kLeft, kBuffer), "-45");
}

TEST(AnalyzerFile, HeaderOnlyReadTouchesNoTable) {
    TempFolder folder;
    const std::string path = SavedAnalysis(folder);
    Workspace ws;
    FakeHost host;
    ws.spectrum.SetText(500, kLeft, kBuffer, "old");
    // Rows 7 to 9 form one smoothing block. Averaging would give (1 + 2 + 0) / 3 = 1, written as "
    // 1" with a leading blank, so comparing the text catches a smoothing that comparing the number
    // would miss.
    ws.signals.SetText(7, kRmsLeft, kSignalBuffer, "1");
    ws.signals.SetText(8, kRmsLeft, kSignalBuffer, "2");
    ASSERT_TRUE(ReadAnalyzerFile(ws, host, path, AnalyzerReadMode::kHeaderOnly));
    EXPECT_EQ(ws.spectrum.Text(500, kLeft, kBuffer), "old");
    EXPECT_EQ(ws.signals.Text(7, kRmsLeft, kSignalBuffer), "1");  // not smoothed
    EXPECT_EQ(ws.ui.Text("NewArtistName1"), "Artist");
    EXPECT_EQ(ws.bufferInfo.At(kBuffer, kInfoStyle), "Rock");
}

TEST(AnalyzerFile, BadFilesAreRefusedWithTheirMessages) {
    TempFolder folder;
    std::string valid = folder.Read(std::filesystem::path(SavedAnalysis(folder)).filename().string());
    auto without = [&](const std::string& marker) {
        // Just the marker goes; its line end stays, so an empty line stands in its place and the
        // lines after it keep their numbers.
        std::string c = valid;
        c.erase(c.find(marker), marker.size());
        return c;
    };
    struct Case {
        std::string name;
        std::string content;
        std::string complaint;  // appended to the path; "" for the extension refusal
        bool messageBox = false;
    };
    // The first 24 bytes of a valid file are the 22 of its first line plus the line end, so
    // substr(24) swaps that line alone. The junk text begins with a zero byte and needs its length
    // of 15 spelled out. The extension must match in case: ".VRN" is refused although the content
    // is valid.
    const std::vector<Case> cases = {
        {"upper.VRN", valid, ""},
        {"noext", valid, ""},
        {"empty.vrn", "", "  File Length is to short.", true},
        {"magic.vrn", "VORN INI FILE 1.1\r\n" + valid.substr(24), "  Not a VORN file."},
        {"junk.vrn", std::string("\0\x01\xff\xfe binary\r\n\x80\x81", 15), "  Not a VORN file."},
        {"longline.vrn", std::string(3'000'000, 'x'), "  Not a VORN file."},
        {"nobuffer.vrn", without("BUFFER!"), "  VORN file error read."},
        {"nosignals.vrn", without("SIGNALS!"), "  VORN file error read in buffers section."},
        {"noend.vrn", without("END!"), "  VORN file error read in buffers section."},
    };
    for (const Case& c : cases) {
        const std::string path = folder.Write(c.name, c.content);
        Workspace ws;
        FakeHost host;
        EXPECT_FALSE(ReadAnalyzerFile(ws, host, path, AnalyzerReadMode::kFull)) << c.name;
        const std::string expected =
            c.complaint.empty() ? "Loadinf " + path + "  is not Correct." : path + c.complaint;
        EXPECT_EQ(ws.run.errorMessage, expected) << c.name;
        EXPECT_EQ(ws.run.errorFlag, 1);
        if (c.messageBox) {
            // The box shows a different text from the one kept in errorMessage, so both are
            // checked.
            ASSERT_EQ(host.messages.size(), 1u);
            EXPECT_EQ(host.messages[0], path + "  File is corrupt and unreadable.");
        } else {
            EXPECT_TRUE(host.messages.empty()) << c.name;
        }
    }
}

TEST(AnalyzerFile, WrongMagicStillSmoothsTheSignals) {
    TempFolder folder;
    const std::string path = folder.Write("other.vrn", "VORN DATA FILE 1.0\r\n");
    Workspace ws;
    FakeHost host;
    ws.signals.SetText(1, kBbRight, kSignalBuffer, "-3");
    EXPECT_FALSE(ReadAnalyzerFile(ws, host, path, AnalyzerReadMode::kFull));
    // Row 0 received "-3" because the edges are copied before averaging; row 1 then became (-3 + 0
    // + 0) / 3 = -1, its two empty neighbours counting as zero. A refusal over the first line
    // therefore still changes the signal table.
    EXPECT_EQ(ws.signals.Text(0, kBbRight, kSignalBuffer), "-3");
    EXPECT_EQ(ws.signals.Text(1, kBbRight, kSignalBuffer), "-1");
}

TEST(AnalyzerFile, MissingFileIsAnError) {
    TempFolder folder;
    Workspace ws;
    FakeHost host;
    EXPECT_FALSE(ReadAnalyzerFile(ws, host, folder.File("none.vrn"), AnalyzerReadMode::kFull));
    EXPECT_EQ(ws.run.errorMessage, folder.File("none.vrn") + "  File not found.");
}

// A file cut at any byte stops the reader cleanly: one error, the rows before the cut read, the rows
// after it untouched.
TEST(AnalyzerFile, FileCutAnywhereStopsCleanly) {
    TempFolder folder;
    const std::string valid = folder.Read(std::filesystem::path(SavedAnalysis(folder)).filename().string());
    std::vector<size_t> cuts;
    for (size_t cut = 22; cut < valid.size(); cut += 997) cuts.push_back(cut);  // magic kept
    for (const char* marker : {"TEXT!", "BUFFER!", "SIGNALS!", "END!"}) {
        const size_t at = valid.find(marker);
        // Eleven cuts per marker, from before the line end ahead of it to eight bytes in, which
        // covers each partly written marker and, for the longest, SIGNALS!, the cut right behind
        // it.
        for (size_t cut = at - 2; cut <= at + 8; ++cut) cuts.push_back(cut);
    }
    const size_t endMarker = valid.rfind("END!");
    for (size_t cut : cuts) {
        if (cut >= endMarker + 4) continue;  // only the last line end is missing: a whole file
        const std::string path = folder.Write("cut.vrn", valid.substr(0, cut));
        Workspace ws;
        FakeHost host;
        ws.spectrum.SetText(1000, kLeft, kBuffer, "untouched");
        // Row 1000 is a usable witness because smoothing, which can follow a failed read, averages
        // rows 1 to 999 and leaves this one as it is.
        ws.signals.SetText(1000, kBbLeft, kSignalBuffer, "untouched");
        EXPECT_FALSE(ReadAnalyzerFile(ws, host, path, AnalyzerReadMode::kFull)) << cut;
        ASSERT_EQ(ws.run.errorsRaised.size(), 1u) << cut;
        const std::string& message = ws.run.errorMessage;
        // The wording changes once all seven characters of BUFFER! are present, even if its line
        // end is cut off.
        const bool inTables = cut >= valid.find("BUFFER!") + 7;
        EXPECT_EQ(message, path + (inTables ? "  VORN file error read in buffers section."
                                            : "  VORN file error read."))
            << cut;
        if (cut < valid.find("-40.01")) {
            EXPECT_EQ(ws.spectrum.Text(1000, kLeft, kBuffer), "untouched") << cut;
        }
        // The last signal row ends with "-103.25" and "-240.00", which with their line ends take
        // the 18 bytes before END!. A cut more than 30 bytes ahead of the marker therefore loses
        // the kBbLeft cell completely.
        if (cut < endMarker - 30) {
            EXPECT_EQ(ws.signals.Text(1000, kBbLeft, kSignalBuffer), "untouched") << cut;
        }
    }
}

TEST(AnalyzerFile, CutInsideTheSpectrumKeepsRowsReadSoFar) {
    TempFolder folder;
    const std::string valid = folder.Read(std::filesystem::path(SavedAnalysis(folder)).filename().string());
    // Lines 13.. hold rows 0..; cut after row 499's three lines.
    size_t pos = 0;
    // Skips 12 lines ahead of the table and 500 rows of three, 0 to 499, so pos lands on the first
    // byte of row 500. Row 499 holds -499 / 3, stored as "-166.33".
    for (int line = 0; line < 12 + 500 * 3; ++line) pos = valid.find("\r\n", pos) + 2;
    const std::string path = folder.Write("cut.vrn", valid.substr(0, pos));
    Workspace ws;
    FakeHost host;
    for (int row : {499, 500}) ws.spectrum.SetText(row, kRight, kBuffer, "old");
    EXPECT_FALSE(ReadAnalyzerFile(ws, host, path, AnalyzerReadMode::kFull));
    EXPECT_EQ(ws.spectrum.Text(499, kRight, kBuffer), "-166.33");
    EXPECT_EQ(ws.spectrum.Text(500, kRight, kBuffer), "old");
}

TEST(AnalyzerFile, HeaderOnlyReadOfACutHeaderReportsIt) {
    TempFolder folder;
    const std::string path = folder.Write("cut.vrn", "VORN ANALYZER FILE 1.2\r\nSong\r\nArtist\r\n");
    Workspace ws;
    FakeHost host;
    EXPECT_FALSE(ReadAnalyzerFile(ws, host, path, AnalyzerReadMode::kHeaderOnly));
    EXPECT_EQ(ws.run.errorMessage, path + "  VORN file error read.");
    EXPECT_EQ(ws.ui.Text("NewArtistName1"), "Artist");
    // Each header text reaches its box as it is read, so the artist is already replaced when the
    // missing album stops the reader; "None" is the caption a new workspace starts with.
    EXPECT_EQ(ws.ui.Text("NewAlbumName1"), "None");  // not in the file: kept
}

TEST(AnalyzerFile, SaveRefusesAnEmptyPathAndAMissingFolder) {
    TempFolder folder;
    Workspace ws;
    FakeHost host;
    EXPECT_FALSE(SaveAnalyzerFile(ws, host, ""));
    EXPECT_EQ(ws.run.errorMessage, "Internal Buffer not Loaded or Selected File is not an Audio File.");
    const std::string missing = folder.Path() + "no such folder/a.vrn";
    EXPECT_FALSE(SaveAnalyzerFile(ws, host, missing));
    // rfind with position 0 tests for a prefix; what follows "cannot be saved" is left open.
    EXPECT_EQ(ws.run.errorMessage.rfind(missing + "  cannot be saved", 0), 0u) << ws.run.errorMessage;
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_NE(ws.ui.Text("Progress1"), missing + " saved.");
}

TEST(AnalyzerFile, SaveReplacesTheFileAndKeepsTextsOnOneLine) {
    TempFolder folder;
    const std::string path = folder.Write("song.vrn", "old content");
    Workspace ws;
    FakeHost host;
    // CR and LF each turn into a blank, hence two blanks in the saved line. Written raw, the break
    // would push every later line down by one and the reader would not find BUFFER! where it
    // expects it.
    ws.ui.Text("VRNtext1") = "first line\r\nsecond line";
    ASSERT_TRUE(SaveAnalyzerFile(ws, host, path));
    const std::vector<std::string> lines = SplitLines(folder.Read("song.vrn"));
    ASSERT_EQ(lines.size(), 7024u);
    EXPECT_EQ(lines[8], "first line  second line");
    EXPECT_EQ(ws.ui.Text("Progress1"), path + " saved.");
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path())) ++files;
    EXPECT_EQ(files, 1u);  // no temporary file left behind
}

TEST(RecalcSignals, SmoothsBlocksOfThreeAndCopiesEdges) {
    Workspace ws;
    FakeHost host;
    for (int row = 1; row <= 1000; ++row)
        for (int signal : {kRmsLeft, kRmsRight, kBbLeft, kBbRight})
            ws.signals.SetText(row, signal, kSignalBuffer, PatternText(row, "##.00"));
    // Cells that are empty or no number count as zero but still belong to the three: (-10.004 + 0
    // + 0) / 3 is stored as "-3.33" in rows 4 to 6.
    ws.signals.SetText(4, kBbRight, kSignalBuffer, "-10.004");
    ws.signals.SetText(5, kBbRight, kSignalBuffer, "");
    ws.signals.SetText(6, kBbRight, kSignalBuffer, "x");
    RecalcSignals(ws, host);
    EXPECT_EQ(ws.ui.Text("Progress1"), "Re-Calculating Signals");
    EXPECT_EQ(ws.signals.Text(0, kRmsLeft, kSignalBuffer), "1.00");  // copy of row 1 before smoothing
    // The mean of 1, 2 and 3, written in the SetNumber form, so " 2" and not "2.00". The 333
    // blocks end at row 999, whose block 997 to 999 gives 998. Row 1000 belongs to no block, so it
    // and its copy in row 1001 keep the original "1000.00".
    EXPECT_EQ(ws.signals.Text(1, kRmsLeft, kSignalBuffer), " 2");
    EXPECT_EQ(ws.signals.Text(3, kRmsLeft, kSignalBuffer), " 2");
    EXPECT_EQ(ws.signals.Text(4, kBbRight, kSignalBuffer), "-3.33");
    EXPECT_EQ(ws.signals.Text(6, kBbRight, kSignalBuffer), "-3.33");
    EXPECT_EQ(ws.signals.Text(999, kRmsRight, kSignalBuffer), " 998");
    EXPECT_EQ(ws.signals.Text(1000, kRmsRight, kSignalBuffer), "1000.00");
    EXPECT_EQ(ws.signals.Text(1001, kRmsRight, kSignalBuffer), "1000.00");
}

}  // namespace
}  // namespace vorn
