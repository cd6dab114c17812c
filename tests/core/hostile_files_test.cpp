// Hostile files against the shared file layer: pipes, devices and oversized files are refused without
// blocking or taking the memory, lines of megabytes read whole, a write that fails half-way leaves the old
// file intact, and no code of the program writes a file except through the atomic writer.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "core/number_text.h"
#include "core/text_file.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

TEST(HostileFiles, PipesDevicesAndOversizedFilesAreRefusedAtOnce) {
    testing::TempFolder folder;
    const std::string pipe = folder.File("pipe.vrn");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::string content, error;
    // A pipe nobody writes to would block the open for good.
    EXPECT_FALSE(ReadWholeFile(pipe, content, &error));
    EXPECT_EQ(error, "is not a regular file");
    EXPECT_FALSE(ReadWholeFile("/dev/zero", content, &error));
    EXPECT_EQ(error, "is not a regular file");
    // A link to a pipe is a pipe.
    fs::create_symlink(pipe, folder.File("link.vue"));
    EXPECT_FALSE(ReadWholeFile(folder.File("link.vue"), content, &error));

    // A sparse file far beyond the bound is refused from its size, before any byte is read.
    const std::string huge = folder.Write("huge.vfd", "");
    fs::resize_file(huge, std::uintmax_t{8} << 30);
    EXPECT_FALSE(ReadWholeFile(huge, content, &error));
    EXPECT_EQ(error, "file too large");
    EXPECT_TRUE(content.empty());
}

TEST(HostileFiles, LinesOfMegabytesReadWhole) {
    const std::string longText(8 << 20, 'x');
    const std::string digits(2 << 20, '7');
    FieldReader reader("VORN\r\n" + longText + "\r\n" + digits + "\r\n" + std::string(1 << 20, ',') + "\r\nEND!");
    EXPECT_EQ(reader.ReadField(), "VORN");
    EXPECT_EQ(reader.ReadField().size(), longText.size());
    EXPECT_EQ(reader.ReadNumber(), 0) << "a number beyond the double range reads as 0";
    int emptyFields = 0;
    std::string field;
    while ((field = reader.ReadField()).empty() && !reader.PastEnd()) ++emptyFields;
    EXPECT_EQ(emptyFields, (1 << 20) + 1) << "every comma ends one field, the line end the last";
    EXPECT_EQ(field, "END!");
}

TEST(HostileFiles, NumberTextsReadAsNumbersWithinRange) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {{"1e999", 0},     {"-1e999", 0},           {"nan", 0},   {"NaN", 0},
                          {"-0", 0},        {"2147483648", 2147483648.0}, {"-2147483649", -2147483649.0},
                          {"1e-999", 0},    {"0x1F", 0},             {"\xC3\xA9", 0}, {"1\xFF" "2", 1},
                          {"1.7976931348623157e308", 1.7976931348623157e308}};
    for (const Case& c : cases) {
        const double v = Val(c.text);
        EXPECT_EQ(v, c.value) << c.text;
        EXPECT_FALSE(std::signbit(v) && v == 0) << c.text << " must not read as -0";
        EXPECT_TRUE(std::isfinite(v)) << c.text;
    }
    EXPECT_EQ(ShortNumberText(Val("-0")), " 0");
    EXPECT_EQ(RoundHalfEven(Val("1.7976931348623157e308")), 9200000000000000000LL);
}

// The child writes a new content of 1 MB under a file size limit of 64 KB: the write fails half-way, as
// on a full disk. The old file must stay whole and no temporary may be left beside it.
TEST(HostileFiles, AWriteThatFailsHalfWayLeavesTheOldFileIntact) {
    testing::TempFolder folder;
    const std::string oldContent = "VORN INI FILE 1.1\r\nold\r\n";
    const std::string path = folder.Write("VORN.ini", oldContent);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG instead of killing the child
        const rlimit limit{64 << 10, 64 << 10};
        setrlimit(RLIMIT_FSIZE, &limit);
        const bool written = WriteFileAtomically(path, std::string(1 << 20, 'n'));
        _exit(written ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write must be reported";
    EXPECT_EQ(folder.Read("VORN.ini"), oldContent);
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.Path())) ++entries;
    EXPECT_EQ(entries, 1) << "no temporary file is left behind";
}

// Every file the program writes goes through WriteFileAtomically. The core and the command line are
// searched for any other way of opening a file for writing.
TEST(HostileFiles, NoFileIsWrittenExceptThroughTheAtomicWriter) {
    const std::regex directWrite(
        R"(std::ofstream|std::fstream|\bfopen\s*\(|\bcreat\s*\(|O_WRONLY|O_RDWR|O_CREAT|\bfreopen\s*\()");
    std::vector<std::string> offenders;
    for (const char* folder : {"core", "audio", "analysis", "database", "eq", "dynamics", "charts", "exports",
                               "batch", "cli"}) {
        const fs::path root = fs::path(VORN_SOURCE_DIR) / "src" / folder;
        if (!fs::exists(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file()) continue;
            const fs::path& file = entry.path();
            if (file.filename() == "atomic_file.cpp") continue;  // the atomic writer itself
            std::ifstream in(file);
            std::stringstream text;
            text << in.rdbuf();
            if (std::regex_search(text.str(), directWrite)) offenders.push_back(file.string());
        }
    }
    EXPECT_TRUE(offenders.empty()) << "writes a file directly: " << ::testing::PrintToString(offenders);
}

}  // namespace
}  // namespace vorn
