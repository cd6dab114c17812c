// Starts without a session's runtime folder (XDG_RUNTIME_DIR unset, as under a plain login, a service or
// a container): Qt's complaint about it never reaches stderr, for the window and for a headless report
// alike, and the runtime folder made in its place belongs to the user alone.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "eq/comparison_files.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

using testing::TempFolder;

// Runs the program with `args`, without XDG_RUNTIME_DIR and with the temporary folder in `folder`;
// stderr goes to "err.txt" of the folder. Returns the exit status of the shell's command.
int RunWithoutRuntimeFolder(const TempFolder& folder, const std::string& prefix, const std::string& args) {
    std::filesystem::create_directories(folder.File("tmp"));
    const std::string command = "env -u XDG_RUNTIME_DIR TMPDIR=" + folder.File("tmp") + " " + prefix + " " +
                                std::string(VORN_BINARY) + " --home " + folder.File("home") + " " + args +
                                " >/dev/null 2>" + folder.File("err.txt");
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ExpectNoRuntimeFolderComplaint(const TempFolder& folder) {
    const std::string err = folder.Read("err.txt");
    EXPECT_EQ(err.find("QStandardPaths"), std::string::npos) << err;
    EXPECT_EQ(err.find("XDG_RUNTIME_DIR"), std::string::npos) << err;
}

void ExpectPrivateRuntimeFolder(const TempFolder& folder) {
    const std::string runtime = folder.File("tmp") + "/vorn-runtime-" + std::to_string(geteuid());
    ASSERT_TRUE(std::filesystem::is_directory(runtime));
    EXPECT_EQ(std::filesystem::status(runtime).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
}

TEST(RuntimeFolder, AHeadlessReportPrintsNothingOnStderr) {
    TempFolder folder;
    const std::string source = testing::WriteComparisonFile(
        folder.File("mix.vrn"), {[](int row, int channel) { return -40 + row % 17 + channel; }, -30});
    const std::string reference = testing::WriteComparisonFile(
        folder.File("master.vrn"), {[](int row, int) { return -33 + row % 5 * 0.5; }, -20, "Ann"});
    const std::string pdf = folder.File("report.pdf");
    ASSERT_EQ(RunWithoutRuntimeFolder(folder, "", "compare " + source + " " + reference + " --report " + pdf),
              0);
    ExpectNoRuntimeFolderComplaint(folder);
    EXPECT_TRUE(std::filesystem::exists(pdf));
    ExpectPrivateRuntimeFolder(folder);
}

// The window runs on Qt's offscreen platform until `timeout` kills it (status 128 + 9: it was still up). It
// never reaches the sound server: its stream would sound into the recording of the sound-server test.
TEST(RuntimeFolder, AWindowStartPrintsNothingOnStderr) {
    TempFolder folder;
    EXPECT_EQ(
        RunWithoutRuntimeFolder(
            folder,
            "QT_QPA_PLATFORM=offscreen PULSE_SERVER=unix:/nonexistent/vorn-window-tests timeout -s KILL 4",
            ""),
        137);
    ExpectNoRuntimeFolderComplaint(folder);
    ExpectPrivateRuntimeFolder(folder);
}

}  // namespace
}  // namespace vorn
