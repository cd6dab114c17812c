// Analyzer files holding numbers at the edges of the reading in every cell, lines of megabytes, or lying
// at hostile paths: they load as source and reference and every derived figure and chart stays finite.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "core/text_file.h"
#include "core/workspace.h"
#include "database/analyzer_file.h"
#include "database/source_reference_loading.h"
#include "eq/comparison_fixture.h"
#include "support/fake_host.h"
#include "support/hostile_inputs.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

std::string AnalyzerWithEveryCell(const std::string& cell, const std::string& artist = "Artist") {
    TextFileWriter out;
    for (const std::string& line :
         {std::string("VORN ANALYZER FILE 1.2"), std::string("f.wav"), artist, std::string("Album"),
          std::string("Song"), std::string("Style"), std::string("12-11-2026  18:46:05"),
          std::string("TEXT!"), std::string("Info"), std::string("BUFFER!")})
        out.WriteText(line);
    out.WriteNumber(1002);
    out.WriteNumber(4);
    for (int row = 0; row <= 1001; ++row) {
        out.WriteText(row == 0 || row == 1001 ? cell : std::to_string(row * 19.99));
        out.WriteText(cell);
        out.WriteText(cell);
    }
    out.WriteText("SIGNALS!");
    for (int i = 0; i < 1001 * 4; ++i) out.WriteText(cell);
    out.WriteText("END!");
    return out.Content();
}

TEST(AnalyzerHostile, EdgeNumbersInEveryCellLoadAndGiveFiniteFigures) {
    testing::TempFolder folder;
    for (const std::string& number : testing::HostileNumberTexts()) {
        Workspace ws;
        testing::FakeHost host;
        testing::FillAxis(ws, host);
        const std::string source = folder.Write("source.vrn", AnalyzerWithEveryCell(number));
        const std::string reference = folder.Write("reference.vrn", AnalyzerWithEveryCell(" 3"));
        host.AnswerDialog(source);
        LoadSourceFromDialog(ws, host);
        host.AnswerDialog(reference);
        LoadReferenceFromDialog(ws, host);
        for (int row = 1; row <= 1000; row += 37) {
            for (int column : {kSource, kEQS, kEQF, kMulti})
                EXPECT_TRUE(std::isfinite(ws.spectrum.Value(row, kLeft, column))) << number << " row " << row;
            EXPECT_TRUE(std::isfinite(ws.signals.Value(row, kRmsLeft, kSignalSource))) << number;
        }
    }
}

// `content` with its line `line` (1-based) replaced by `text`.
std::string LineReplaced(const std::string& content, int line, const std::string& text) {
    size_t start = 0;
    for (int n = 1; n < line; ++n) start = content.find("\r\n", start) + 2;
    return content.substr(0, start) + text + content.substr(content.find("\r\n", start));
}

// A header text of megabytes or a number cell of a megabyte of digits is refused at its line, and the
// compare that loads such a file writes nothing.
TEST(AnalyzerHostile, LinesBeyondTheirLimitAreRefusedAtTheirLine) {
    testing::TempFolder folder;
    struct Case {
        std::string content;
        std::string complaint;
    };
    const Case cases[] = {
        {AnalyzerWithEveryCell(" 1", std::string(6 << 20, 'a')), "  Line 3 is longer than 4096 bytes."},
        {LineReplaced(AnalyzerWithEveryCell(" 1"), 13, std::string(1 << 20, '7')),
         "  Line 13 is longer than 64 bytes."},
        {AnalyzerWithEveryCell(" 1", std::string(4096, 'a')), ""},
        {AnalyzerWithEveryCell(std::string(64, '7')), ""},
    };
    for (const Case& c : cases) {
        const std::string path = folder.Write("long.vrn", c.content);
        Workspace ws;
        testing::FakeHost host;
        EXPECT_EQ(ReadAnalyzerFile(ws, host, path, AnalyzerReadMode::kFull), c.complaint.empty());
        EXPECT_EQ(ws.run.errorsRaised, c.complaint.empty() ? std::vector<std::string>{}
                                                           : std::vector<std::string>{path + c.complaint});
    }
}

// Kilobytes of /proc/self/status field `name` ("VmRSS:", "VmHWM:").
long StatusKilobytes(const std::string& name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(name, 0) == 0) return std::stol(line.substr(name.size()));
    return -1;
}

// A file just under the read cap whose artist line takes it all: loading it takes less than 100 MB more
// than the program held before (measured in a child, whose peak starts at what it holds at the fork).
TEST(AnalyzerHostile, LoadingAFileAtTheReadCapTakesUnder100MB) {
    testing::TempFolder folder;
    const std::string path =
        folder.Write("huge.vrn", AnalyzerWithEveryCell(" 1", std::string((63 << 20) - 200'000, 'a')));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const long before = StatusKilobytes("VmRSS:");
        Workspace ws;
        testing::FakeHost host;
        ReadAnalyzerFile(ws, host, path, AnalyzerReadMode::kFull);
        const long grown = StatusKilobytes("VmHWM:") - before;
        _exit(grown >= 0 && grown < 100 * 1024 && ws.run.errorsRaised.size() == 1 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(AnalyzerHostile, FilesAtHostilePathsAreSavedAndReadBack) {
    testing::TempFolder folder;
    Workspace ws;
    testing::FakeHost host;
    ws.spectrum.SetText(10, kLeft, kBuffer, "-12.5");
    for (const std::string& name : testing::HostileFileNames()) {
        const std::string path = folder.File(name + ".vrn");
        ASSERT_TRUE(SaveAnalyzerFile(ws, host, path)) << name;
        Workspace other;
        EXPECT_TRUE(ReadAnalyzerFile(other, host, path, AnalyzerReadMode::kFull)) << name;
        EXPECT_EQ(other.spectrum.Text(10, kLeft, kBuffer), "-12.5") << name;
    }
}

}  // namespace
}  // namespace vorn
