#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "eq/comparison_files.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

struct VornRun {
    std::string out;
    std::string err;
    int status = 0;
};

VornRun RunVorn(const testing::TempFolder& folder, const std::string& args) {
    const std::string errFile = folder.File("stderr.txt");
    const std::string command =
        std::string(VORN_BINARY) + " --home " + folder.File("home") + " " + args + " 2>" + errFile;
    VornRun run;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
    run.status = pclose(pipe);
    run.err = folder.Read("stderr.txt");
    return run;
}

TEST(CompareExports, DocumentFiriumPresetAndResultGrids) {
    testing::TempFolder folder;
    const std::string source = testing::WriteComparisonFile(
        folder.File("mix.vrn"), {[](int row, int channel) { return -40 + row % 17 + channel; }, -30});
    const std::string reference = testing::WriteComparisonFile(
        folder.File("master.vrn"), {[](int row, int) { return -33 + row % 5 * 0.5; }, -20, "Ann", true});
    const std::string document = folder.File("doc.txt");
    const std::string preset = folder.File("song.frm");
    const VornRun run =
        RunVorn(folder, "compare " + source + " " + reference + " --layout standard15 --json --document " +
                            document + " --firium " + preset);
    EXPECT_EQ(run.status, 0) << run.err;
    for (const char* part :
         {"\"InfoTxt\":\"Average Compression Band 1 :   ", "\"MSFlexGrid4\":[[\"\",\"LEff\",\"REff\",",
          "\"MSFlexGrid6\":[[\"\",\"Multiband 1\",", "\"MSFlexGrid5\":[[\"\",\"Diviation\",",
          "\"MSFlexGrid9\":[[\"\",\"Mono\",\"Left\",\"Right\"],[\"RMS\",",
          "\"MSFlexGrid10\":[[\"\",\"From\",", "\"MSFlexGrid11\":[[\"\",\"Mono dB\","})
        EXPECT_NE(run.out.find(part), std::string::npos) << part;

    const std::string doc = folder.Read("doc.txt");
    EXPECT_EQ(doc.rfind("\r\nVORN Ostrevanic V1.0 Text Output File\r\n", 0), 0u);
    EXPECT_NE(doc.find("\r\nEQ Bands : \t 15\r\n"), std::string::npos);
    EXPECT_NE(doc.find("\r\nBand 4 : \t 10000 Hz\t to \t 20000 Hz\r\n\r\nAverage Compression Band 1 :   "),
              std::string::npos);
    EXPECT_EQ(doc.substr(doc.size() - 6), "\r\n\r\n\r\n");
    for (size_t i = 0; i < doc.size(); ++i) {
        if (doc[i] == '\n') {
            ASSERT_TRUE(i > 0 && doc[i - 1] == '\r') << "bare line feed at " << i;
        }
    }

    const std::string frm = folder.Read("song.frm");
    EXPECT_EQ(frm.rfind("[VORN Firium 50 band preset]\r\npp n1 = \"", 0), 0u);
    EXPECT_TRUE(std::filesystem::exists(folder.File("home/VORNfirium.dub")));
    EXPECT_TRUE(std::filesystem::exists(folder.File("home/VORNfirium.txt")));
}

}  // namespace
}  // namespace vorn
