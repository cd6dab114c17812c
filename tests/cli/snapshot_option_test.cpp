// `vorn compare ... --snapshot CHART=FILE`: each named chart saved as a BMP picture of its pixel size, or
// as a PNG picture when FILE ends in ".png".
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#ifdef VORN_HAS_UI
#include <QImage>
#endif

#include "eq/comparison_files.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

// Returns the raw wait status from pclose, not an exit code, so callers may only compare it with
// 0. The arguments reach the shell unquoted, so paths with spaces would split. `err` must not be
// null; each call replaces its text.
int RunCompare(const testing::TempFolder& folder, const std::string& args, std::string* err) {
    const std::string command = std::string(VORN_BINARY) + " --home " + folder.File("home") + " compare " +
                                args + " >/dev/null 2>" + folder.File("stderr.txt");
    FILE* pipe = popen(command.c_str(), "r");
    // Waits for the shell to end, so stderr.txt is complete before it is read. Leaving the pipe
    // unread cannot stall the program, as its output goes to /dev/null.
    const int status = pclose(pipe);
    *err = folder.Read("stderr.txt");
    return status;
}

// Takes the highest byte first and shifts it up: D9 03 00 00 gives 0x3D9, which is 985. Without
// the unsigned cast, a byte such as D9 could sign-extend and set all the higher bits. The caller
// checks that four bytes exist at `at`.
std::uint32_t LittleEndian(const std::string& bytes, size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return value;
}

TEST(SnapshotOption, SavesEachNamedChartAsABitmapOfItsSize) {
    testing::TempFolder folder;
    const std::string source = testing::WriteComparisonFile(
        folder.File("mix.vrn"), {[](int row, int channel) { return -40 + row % 17 + channel; }, -30});
    const std::string reference = testing::WriteComparisonFile(
        folder.File("master.vrn"), {[](int row, int) { return -33 + row % 5 * 0.5; }, -20});
    std::string err;
    const int status = RunCompare(folder,
                                  source + " " + reference + " --snapshot spectrum=" + folder.File("s.bmp") +
                                      " --snapshot signals=" + folder.File("sig.bmp") +
                                      " --snapshot multiband=" + folder.File("m.bmp"),
                                  &err);
    ASSERT_EQ(status, 0) << err;
    struct Case {
        const char* file;
        std::uint32_t width, height;
    };
    for (const Case& c : {Case{"s.bmp", 985, 449}, Case{"sig.bmp", 985, 633}, Case{"m.bmp", 985, 513}}) {
        const std::string bytes = folder.Read(c.file);
        // A BMP's 14-byte file header and 40-byte info header make 54 bytes; stopping here keeps
        // the reads below within the text.
        ASSERT_GT(bytes.size(), 54u) << c.file;
        EXPECT_EQ(bytes.substr(0, 2), "BM") << c.file;
        EXPECT_EQ(LittleEndian(bytes, 2), bytes.size()) << c.file;
        EXPECT_EQ(LittleEndian(bytes, 18), c.width) << c.file;
        // A positive height means rows stored bottom-up; a top-down BMP has a negative height and
        // would fail this unsigned comparison.
        EXPECT_EQ(LittleEndian(bytes, 22), c.height) << c.file;
    }
}

// PNG stores its numbers highest byte first, so 00 00 03 D9 gives 985.
std::uint32_t BigEndian(const std::string& bytes, size_t at) {
    std::uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

TEST(SnapshotOption, PngNamesGetPngPicturesWithTheBitmapsPixels) {
    testing::TempFolder folder;
    const std::string source = testing::WriteComparisonFile(
        folder.File("mix.vrn"), {[](int row, int channel) { return -40 + row % 17 + channel; }, -30});
    const std::string reference = testing::WriteComparisonFile(
        folder.File("master.vrn"), {[](int row, int) { return -33 + row % 5 * 0.5; }, -20});
    std::string err;
    std::string args = source + " " + reference;
    // One run saves each chart in both formats, so the option must work when repeated for the same
    // chart. Only "eqfinal" has 'q' as its second letter; its upper-case ".PNG" checks that the
    // ending's case does not matter.
    for (const char* chart : {"spectrum", "eqfinal", "signals"})
        args += std::string(" --snapshot ") + chart + "=" + folder.File(std::string(chart) + ".bmp") +
                " --snapshot " + chart + "=" +
                folder.File(std::string(chart) + (chart[1] == 'q' ? ".PNG" : ".png"));
    ASSERT_EQ(RunCompare(folder, args, &err), 0) << err;
    struct Case {
        const char* chart;
        const char* png;
    };
    for (const Case& c :
         {Case{"spectrum", "spectrum.png"}, Case{"eqfinal", "eqfinal.PNG"}, Case{"signals", "signals.png"}}) {
        const std::string png = folder.Read(c.png);
        const std::string bmp = folder.Read(std::string(c.chart) + ".bmp");
        // The 8-byte signature and the 25-byte IHDR chunk make 33 bytes, which covers the fixed
        // offsets read below.
        ASSERT_GT(png.size(), 33u) << c.png;
        ASSERT_GT(bmp.size(), 54u) << c.chart;
        EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << c.png;
        EXPECT_EQ(png.substr(12, 4), "IHDR") << c.png;
        EXPECT_EQ(BigEndian(png, 16), LittleEndian(bmp, 18)) << c.png;  // the chart's size
        EXPECT_EQ(BigEndian(png, 20), LittleEndian(bmp, 22)) << c.png;
        EXPECT_GT(BigEndian(png, 20), 100u) << c.png;
        // The closing chunk is 12 bytes: length, type and checksum, so its type starts 8 bytes
        // before the end.
        EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND") << c.png;
#ifdef VORN_HAS_UI
        const QImage fromPng(QString::fromStdString(folder.File(c.png)), "PNG");
        const QImage fromBmp(QString::fromStdString(folder.File(std::string(c.chart) + ".bmp")), "BMP");
        ASSERT_FALSE(fromPng.isNull()) << c.png;
        ASSERT_FALSE(fromBmp.isNull()) << c.chart;
        // QImage's comparison also looks at the pixel format, so both pictures are first brought
        // to the same one; alpha is left out of the comparison.
        EXPECT_EQ(fromPng.convertToFormat(QImage::Format_RGB32),
                  fromBmp.convertToFormat(QImage::Format_RGB32))
            << c.png << " and its BMP differ";
#endif
    }
}

TEST(SnapshotOption, RefusesAnUnknownChartOrAMissingFile) {
    testing::TempFolder folder;
    std::string err;
    // An unknown chart, an empty file name and a missing "=" in turn. The two inputs are never
    // created here, so a nonzero status alone could come from loading them; the message ties the
    // refusal to the option.
    for (const char* bad : {"--snapshot piechart=x.bmp", "--snapshot spectrum=", "--snapshot spectrum"}) {
        EXPECT_NE(RunCompare(folder, std::string("a.vrn b.vrn ") + bad, &err), 0) << bad;
        EXPECT_NE(err.find("--snapshot needs CHART=FILE"), std::string::npos) << bad;
    }
}

}  // namespace
}  // namespace vorn
