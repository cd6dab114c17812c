#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

// Runs the built program with a shell-free argument text of our own making; returns its stdout.
std::string RunVorn(const std::string& args, int* status) {
    const std::string command = std::string(VORN_BINARY) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
    *status = pclose(pipe);
    return out;
}

TEST(CommandLine, HelpVersionAndUnknownCommands) {
    int status = 0;
    EXPECT_NE(RunVorn("--help", &status).find("Usage:"), std::string::npos);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(RunVorn("--version", &status), "vorn 1.0\n");
    EXPECT_EQ(status, 0);
    EXPECT_NE(RunVorn("frobnicate", &status).find("unknown command"), std::string::npos);
    EXPECT_NE(status, 0);
    RunVorn("--home", &status);
    EXPECT_NE(status, 0);
}

}  // namespace
