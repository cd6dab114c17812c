/*
 * Checks the program's outermost behaviour: help, version, refused arguments, and the start of the
 * window when no display exists. The first test uses the shared runner. The second builds its own
 * command, because it has to change the environment the program starts in.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <string>

#include "support/run_vorn.h"

namespace {

using vorn::testing::RunVorn;

TEST(CommandLine, HelpVersionAndUnknownCommands) {
    int status = 0;
    EXPECT_NE(RunVorn("--help", &status).find("Usage:"), std::string::npos);
    EXPECT_EQ(status, 0);
    // The whole output is compared, so any extra line fails the test.
    EXPECT_EQ(RunVorn("--version", &status), "vorn 1.0\n");
    EXPECT_EQ(status, 0);
    EXPECT_NE(RunVorn("frobnicate", &status).find("unknown command"), std::string::npos);
    EXPECT_NE(status, 0);
    RunVorn("--home", &status);
    EXPECT_NE(status, 0);
}

}  // namespace

namespace vorn {
namespace {

// The program with the window, started where no display server can be reached (and none chosen).
TEST(CommandLine, WithoutADisplayTheWindowSaysSoInOneLineAndFails) {
    testing::TempFolder folder;
    // The last value is a list of platforms to try in turn; its quotes keep the shell from ending
    // the command at the semicolon.
    for (const char* platform : {"", "QT_QPA_PLATFORM=xcb ", "QT_QPA_PLATFORM='wayland;xcb' "}) {
        const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ") +
                                    platform + VORN_BINARY + " --home " + folder.File("home") + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string out;
        std::array<char, 4096> buffer{};
        size_t n = 0;
        while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
        const int status = pclose(pipe);
        // An exact match also rules out messages printed by Qt itself.
        EXPECT_EQ(out,
                  "vorn: no display to open the window on; `vorn --help` lists the commands that need none\n")
            << platform;
        // Qt aborts when it can load no platform, which would end the process by a signal; the
        // program must exit by itself with 1 before that.
        EXPECT_TRUE(WIFEXITED(status)) << platform;
        EXPECT_EQ(WEXITSTATUS(status), 1) << platform;
    }
}

}  // namespace
}  // namespace vorn
