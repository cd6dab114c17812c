// Lines beyond their limit: the field reader stops at the first one and names its line, and every reader
// of the program's files refuses such a file with the path and the line.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/startup_steps.h"
#include "core/text_file.h"
#include "core/workspace.h"
#include "eq/user_eq_file.h"
#include "exports/full_data_file.h"
#include "support/fake_host.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

// The lines of `content` with line `line` (1-based) replaced by `replacement`, CR LF ended.
std::string WithLine(const std::string& content, int line, const std::string& replacement) {
    std::string out;
    size_t at = 0;
    for (int n = 1; at < content.size(); ++n) {
        const size_t end = content.find("\r\n", at);
        out += n == line ? replacement : content.substr(at, end - at);
        out += "\r\n";
        at = end + 2;
    }
    return out;
}

TEST(FieldLimits, TheFirstLineBeyondItsLimitStopsTheReader) {
    const FieldLimits limits{10, 4};
    struct Case {
        std::string content;
        bool number;         // the second line is read as a number
        size_t tooLongLine;  // 0 when every line is within its limit
        size_t limit;
    };
    const Case cases[] = {
        {"magic\r\n1234567890\r\nend", false, 0, 0},
        {"magic\r\n12345678901\r\nend", false, 2, 10},
        {"magic\r\n1234\r\nend", true, 0, 0},
        {"magic\r\n12345\r\nend", true, 2, 4},
        {"magic\n1,2,3,4,5,6\nend", true, 2, 4},  // the whole line counts, not one field
        {"magic\r\r12345\rend", true, 3, 4},      // CR line ends, an empty line 2
        {"magic\r\n\"a\r\nb\r\nc\r\nd\r\ne\r\nf\"\r\n", false, 2, 10},  // a quoted text over lines
    };
    for (const Case& c : cases) {
        FieldReader reader(c.content, limits);
        EXPECT_EQ(reader.ReadField(), "magic");
        if (c.content.find("\r\r") != std::string::npos) reader.ReadField();
        const std::string second = c.number ? reader.ReadNumberField() : reader.ReadField();
        std::string rest;
        while (!reader.PastEnd()) rest += reader.ReadField();
        EXPECT_EQ(reader.TooLong(), c.tooLongLine > 0) << c.content;
        if (c.tooLongLine == 0) continue;
        EXPECT_TRUE(second.empty()) << c.content;
        EXPECT_TRUE(rest.empty()) << "nothing is read after the line: " << c.content;
        EXPECT_EQ(reader.TooLongComplaint(), "  Line " + std::to_string(c.tooLongLine) + " is longer than " +
                                                 std::to_string(c.limit) + " bytes.")
            << c.content;
    }
}

// Each reader of the program's files meets a text line and a number line beyond the limits.
TEST(FieldLimits, EveryReaderRefusesALineBeyondItsLimitWithPathAndLine) {
    testing::TempFolder folder;
    Workspace fresh;
    testing::FakeHost host;
    const std::string fullData = FullDataFileContent(fresh, host);
    const std::string userEq = ShippedUserEqContent();
    const std::string settings =
        "VORN INI FILE 1.1\r\nc:\r\n\\\r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n 1 \r\n 1 \r\n";
    // A spectrum cell: the fifth line after the "BUFFER!" marker.
    const std::string beforeBuffer = fullData.substr(0, fullData.find("\r\nBUFFER!\r\n"));
    const int cellLine = static_cast<int>(std::count(beforeBuffer.begin(), beforeBuffer.end(), '\n')) + 2 + 5;
    const std::string text(5000, 't');
    const std::string digits(1 << 20, '9');
    struct Case {
        std::string name;
        std::string content;
        int line;
        size_t limit;
    };
    const std::vector<Case> cases = {
        {"data.vfd", WithLine(fullData, 2, text), 2, 4096},
        {"data.vfd", WithLine(fullData, cellLine, digits), cellLine, 64},
        {"layout.vue", WithLine(userEq, 3, digits), 3, 64},
        {"layout.vue", WithLine(userEq, 34, text), 34, 4096},
        {"VORN.ini", WithLine(settings, 3, text), 3, 4096},
        {"VORN.ini", WithLine(settings, 5, std::string(1000, '9')), 5, 64},  // the file is held to 1 MiB
    };
    for (const Case& c : cases) {
        Workspace ws;
        ws.folders.program = folder.Path();
        const std::string path = folder.Write(c.name, c.content);
        if (c.name == "data.vfd") ReadFullDataFile(ws, host, path);
        if (c.name == "layout.vue") ReadUserEqFile(ws, host, path);
        if (c.name == "VORN.ini") LoadSettings(ws, host);
        const std::string complaint = path + "  Line " + std::to_string(c.line) + " is longer than " +
                                      std::to_string(c.limit) + " bytes.";
        EXPECT_EQ(ws.run.errorsRaised, std::vector<std::string>{complaint}) << c.name << " line " << c.line;
    }
}

}  // namespace
}  // namespace vorn
