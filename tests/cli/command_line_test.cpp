#include <gtest/gtest.h>

#include <string>

#include "support/run_vorn.h"

namespace {

using vorn::testing::RunVorn;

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
