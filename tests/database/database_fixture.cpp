/*
 * Makes the files the database tests read and drives the program on their behalf. The makers
 * return a complete file as a string, which WriteFile puts on disk byte for byte. The constructor
 * prepares folders and listing before a test body starts. The click helpers change the toggle's
 * value first and then go through Run, which finds the handler by its command name.
 */
#include "database/database_fixture.h"

#include <cmath>
#include <fstream>

#include "core/command_map.h"
#include "core/number_text.h"
#include "core/startup_steps.h"
#include "core/text_file.h"

namespace vorn::testing {
namespace {

// Stores the lowest byte first, so 44100 (0xAC44) with width 2 becomes 44 AC. The string must
// already reach offset + width, since nothing here lengthens it, and width may be at most 4, the
// size of the value.
void PutLittleEndian(std::string& bytes, size_t offset, unsigned value, int width) {
    for (int i = 0; i < width; ++i)
        bytes[offset + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 255);
}

}  // namespace

std::string WavHeaderBytes(int channels, int bits, int sampleRate, size_t dataBytes) {
    std::string bytes(44 + dataBytes, '\0');
    bytes.replace(0, 4, "RIFF");
    // The RIFF size does not count the first 8 bytes: 44 + dataBytes - 8 = 36 + dataBytes.
    PutLittleEndian(bytes, 4, static_cast<unsigned>(36 + dataBytes), 4);
    bytes.replace(8, 8, "WAVEfmt ");
    PutLittleEndian(bytes, 16, 16, 4);
    PutLittleEndian(bytes, 20, 1, 2);
    PutLittleEndian(bytes, 22, static_cast<unsigned>(channels), 2);
    PutLittleEndian(bytes, 24, static_cast<unsigned>(sampleRate), 4);
    PutLittleEndian(bytes, 28, static_cast<unsigned>(sampleRate * channels * bits / 8), 4);
    PutLittleEndian(bytes, 32, static_cast<unsigned>(channels * bits / 8), 2);
    PutLittleEndian(bytes, 34, static_cast<unsigned>(bits), 2);
    bytes.replace(36, 4, "data");
    PutLittleEndian(bytes, 40, static_cast<unsigned>(dataBytes), 4);
    return bytes;
}

std::string ToneWavBytes(size_t frames, int bits) {
    std::string bytes = WavHeaderBytes(2, 16, 44100, frames * 4);
    // Only the bits field changes here. The samples, frame size and byte rate stay those of 16-bit
    // audio.
    PutLittleEndian(bytes, 34, static_cast<unsigned>(bits), 2);
    for (size_t i = 0; i < frames; ++i) {
        const double phase = 2.0 * 3.14159265358979323846 * 1000.0 * static_cast<double>(i) / 44100.0;
        // The mask turns a negative sample into its 16-bit two's complement form: -16000 becomes
        // 49536.
        const auto sample = static_cast<unsigned>(static_cast<int>(16000.0 * std::sin(phase)) & 0xFFFF);
        PutLittleEndian(bytes, 44 + 4 * i, sample, 2);
        PutLittleEndian(bytes, 46 + 4 * i, sample, 2);
    }
    return bytes;
}

std::string AnalyzerFileText(const AnalyzerTexts& texts, double left, double right, double signal) {
    TextFileWriter out;
    out.WriteText("VORN ANALYZER FILE 1.2");
    for (const std::string* text :
         {&texts.fileName, &texts.artist, &texts.album, &texts.song, &texts.style, &texts.date})
        out.WriteText(*text);
    out.WriteText("TEXT!");
    out.WriteText(texts.info);
    out.WriteText("BUFFER!");
    // Matches the loop below, which writes rows 0 to 1001. The two edge rows get frequency 0, and
    // row 500 gets 5.25 * 500 = 2625.
    out.WriteNumber(1002);
    out.WriteNumber(4);
    for (int row = 0; row <= 1001; ++row) {
        out.WriteText(ShortNumberText(row == 0 || row == 1001 ? 0 : 5.25 * row));
        out.WriteText(ShortNumberText(left));
        out.WriteText(ShortNumberText(right));
    }
    out.WriteText("SIGNALS!");
    for (int row = 0; row <= 1000; ++row)
        for (int signalRecord = 0; signalRecord < 4; ++signalRecord) out.WriteText(ShortNumberText(signal));
    out.WriteText("END!");
    return out.Content();
}

DatabaseTest::DatabaseTest() {
    ws.folders = ResolveProgramFolders(temp.Path() + "home");
    std::string error;
    // The folders must exist before the set-up calls below use them. EXPECT is used because the
    // ASSERT macros cannot be used in a constructor.
    EXPECT_TRUE(CreateProgramFolders(ws.folders, &error)) << error;
    SetUpDatabaseFolders(ws, host);
    SetUpListing(ws, host);
}

void DatabaseTest::WriteFile(const std::string& path, const std::string& bytes) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void DatabaseTest::ClickToggle(const std::string& toggle) {
    ws.ui.Value(toggle) = ws.ui.Checked(toggle) ? 0 : 1;
    Run(toggle + "_Click");
}

void DatabaseTest::Choose(const std::string& toggle) {
    // Switching the toggle off first means the click always turns it on, so choosing the current
    // mode again lists its folder anew.
    ws.ui.Value(toggle) = 0;
    ClickToggle(toggle);
}

std::vector<std::string> DatabaseTest::ListedNames() {
    std::vector<std::string> names;
    // Row 0 holds the headings. An empty folder still has one blank row, so the result is then a
    // single empty name, not an empty list.
    for (int r = 1; r < Listing().Rows(); ++r) names.push_back(Listing().Text(r, 1));
    return names;
}

void DatabaseTest::Run(const std::string& command) {
    static const CommandMap map = BuildCommandMap();
    // A failed ASSERT leaves only this method; the calling test carries on after an unknown
    // command.
    ASSERT_TRUE(map.Run(command, ws, host)) << command;
}

}  // namespace vorn::testing
