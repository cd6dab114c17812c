/*
 * Runs the built program's average command on small analyzer files in a temporary folder and
 * checks the result from outside. The input files are generated with constant levels, so each
 * expected mean can be worked out by hand. The success case reads the written file back into a
 * fresh workspace; the failure cases look at the exit status and the printed messages. Each run
 * gets a home folder inside the temporary one, which keeps the tests off the user's own data.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "core/workspace.h"
#include "database/analyzer_file.h"
#include "database/database_fixture.h"
#include "support/fake_host.h"
#include "support/temp_folder.h"

namespace vorn::testing {
namespace {

// Runs the built program (paths of our own temporary folder, no quotes needed); returns stdout + stderr.
std::string RunVorn(const std::string& args, int* status) {
    // The redirection merges stderr into the pipe, so one search covers results and errors alike.
    const std::string command = std::string(VORN_BINARY) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
    *status = pclose(pipe);
    // The status handed back is the raw value from pclose, not the exit code; the tests here
    // compare it with 0 only.
    return out;
}

TEST(AverageCommand, AveragesTheGivenFilesIntoTheOutFile) {
    TempFolder temp;
    const std::string a = temp.Write("a.vrn", AnalyzerFileText({}, -20, -10, -40));
    const std::string b = temp.Write("b.vrn", AnalyzerFileText({}, -30, -20, -50));
    const std::string out = temp.File("avg.vrn");
    int status = 0;
    const std::string output =
        RunVorn("--home " + temp.Path() + "home average --source " + a + " " + b + " --out " + out, &status);
    EXPECT_EQ(status, 0) << output;
    Workspace ws;
    FakeHost host;
    ASSERT_TRUE(ReadAnalyzerFile(ws, host, out, AnalyzerReadMode::kFull));
    // The three levels average separately: (-20 - 30) / 2 = -25, (-10 - 20) / 2 = -15 and (-40 -
    // 50) / 2 = -45.
    EXPECT_EQ(ws.spectrum.Value(500, kLeft, kBuffer), -25);
    EXPECT_EQ(ws.spectrum.Value(500, kRight, kBuffer), -15);
    EXPECT_EQ(ws.signals.Value(500, kRmsLeft, kSignalBuffer), -45);
    EXPECT_EQ(ws.ui.Text("NewFileName1"), "avg.vrn");
}

TEST(AverageCommand, ReferencesNeedAtNamesAndUsageErrorsAreReported) {
    TempFolder temp;
    const std::string plain = temp.Write("plain.vrn", AnalyzerFileText({}, -20, -10, -40));
    const std::string home = "--home " + temp.Path() + "home ";
    int status = 0;
    // A reference whose name does not start with @ is skipped. As it was the only file, nothing
    // remains to average and the run fails with 0 passes.
    std::string output = RunVorn(home + "average --reference " + plain + " --out " + temp.File("x.vrn"), &status);
    EXPECT_NE(status, 0);
    EXPECT_NE(output.find("is left out"), std::string::npos) << output;
    EXPECT_NE(output.find("Calculation has 0 passes, please check Database calculations."), std::string::npos);

    const std::string at = temp.Write("@ref.vrn", AnalyzerFileText({}, -20, -10, -40));
    output = RunVorn(home + "average --reference " + at + " --out " + temp.File("@avg.vrn"), &status);
    EXPECT_EQ(status, 0) << output;

    // Among these are a group option with no files, a file that belongs to no group, a missing
    // --out and an unknown option; each must print the usage text.
    for (const std::string& args : {std::string("average --source"), "average " + plain + " --out x.vrn",
                                    "average --source " + plain, "average --source --reference " + plain,
                                    std::string("average --frobnicate")}) {
        output = RunVorn(home + args, &status);
        EXPECT_NE(status, 0) << args;
        EXPECT_NE(output.find("usage: vorn"), std::string::npos) << args;
    }
}

}  // namespace
}  // namespace vorn::testing
