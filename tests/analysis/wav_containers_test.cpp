/*
 * Imports 16-bit stereo audio wrapped in many WAV chunk layouts and compares the analyzer files
 * that come out. Each layout is written to a temporary folder and run through ImportWavFile, and
 * the first one's output lines become the reference that every later layout must match line for
 * line. The channel order is checked against the spectrum of that first import alone, and the
 * others inherit the check through the equality of their lines. A second group of files, whose
 * chunks cannot lead to PCM audio, must fail with an exact message and leave no output file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/import_commands.h"
#include "analysis/wav_chunks.h"
#include "core/freq_table.h"
#include "core/number_text.h"
#include "core/text_file.h"
#include "core/workspace.h"
#include "support/fake_host.h"
#include "support/temp_folder.h"
#include "support/wav_containers.h"

namespace vorn {
namespace {

using namespace vorn::testing;

// Left: 220 Hz and noise; right: 3 kHz and noise, so a swap of the channels shows in the spectrum.
std::vector<std::int16_t> TwoToneFrames(std::int64_t frames) {
    // One generator state, captured by reference, serves both channels, and it starts from the
    // same seed on every call.
    std::uint64_t noise = 99;
    return StereoFrames(
        frames, [&](std::int64_t p) { return Sine(p, 220, 12000) + Noise(noise, 1500); },
        [&](std::int64_t p) { return Sine(p, 3000, 12000) + Noise(noise, 1500); });
}

// The lines of an analyzer file but its second, the name of the audio file (the one line that may differ).
std::vector<std::string> AnalyzerLinesButTheName(const std::string& vrn) {
    std::string text;
    EXPECT_TRUE(ReadWholeFile(vrn, text)) << vrn;
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        // A last line without a line break gives npos, which min turns into the end of the text.
        // For "a\r\nb" the pieces are 0 to 1 and 3 to 4, then start is 6 and the loop ends.
        const size_t end = std::min(text.find("\r\n", start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    if (lines.size() > 1) lines.erase(lines.begin() + 1);
    // The audio file's full path, recorded after its block marker, names the file too.
    const auto marker = std::find(lines.begin(), lines.end(), "AUDIO!");
    // The marker line itself stays and is compared. The second check matters when the marker is
    // the last line, as erasing end() is undefined.
    if (marker != lines.end() && marker + 1 != lines.end()) lines.erase(marker + 1);
    return lines;
}

// Compares by position, without aligning the lists, so one inserted line also shifts those after
// it: {a, b, c} against {a, c} gives 1 for the length and 1 for b against c. The larger size comes
// first in the subtraction because size_t would wrap below zero.
size_t DifferingLines(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    size_t differing = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) differing += a[i] != b[i] ? 1 : 0;
    return differing;
}

// Rows count from 1 to 1000. The distance is in plain Hz, and on a tie the lower row stays.
int RowNear(double hz) {
    int best = 1;
    for (int n = 1; n <= 1000; ++n)
        if (std::abs(FreqTable::Frequency(n) - hz) < std::abs(FreqTable::Frequency(best) - hz)) best = n;
    return best;
}

TEST(WavContainers, EveryLayoutGivesThePlainFilesAnalysisWithTheChannelsInPlace) {
    const std::vector<std::int16_t> samples = TwoToneFrames(40000);
    TempFolder folder;
    std::vector<std::string> plainLines;
    for (const NamedWav& c : WavContainers(samples)) {
        Workspace ws;
        FakeHost host;
        ws.ui.Text("Dir2") = folder.Path();
        const std::string wav = folder.Write(std::string(c.name) + ".wav", c.file);
        const std::string vrn = folder.Path() + c.name + ".vrn";
        ASSERT_TRUE(ImportWavFile(ws, host, wav, vrn)) << c.name << ": " << ws.run.errorMessage;
        EXPECT_EQ(ws.ui.Text("lblCH"), "Stereo") << c.name;
        EXPECT_EQ(ws.ui.Text("lblBITS"), "16") << c.name;
        EXPECT_EQ(ws.ui.Text("lblSR"), "44100") << c.name;
        const std::vector<std::string> lines = AnalyzerLinesButTheName(vrn);
        // An empty reference marks the first layout. The size check just below also proves that
        // the reference is filled, so later layouts are really compared with something.
        if (plainLines.empty()) {
            plainLines = lines;
            ASSERT_GT(lines.size(), 7000u);
            // The left tone in the left column, the right tone in the right one.
            const auto level = [&](int row, int channel) {
                return Val(ws.spectrum.Text(row, channel, kBuffer));
            };
            EXPECT_GT(level(RowNear(220), kLeft), level(RowNear(220), kRight) + 10);
            EXPECT_GT(level(RowNear(3000), kRight), level(RowNear(3000), kLeft) + 10);
        } else {
            EXPECT_EQ(DifferingLines(lines, plainLines), 0u) << c.name;
        }
    }
}

// Files whose chunks do not lead to audio data are refused with the reason, and nothing is written.
TEST(WavContainers, LayoutsWithoutFindableAudioAreRefusedWithTheReason) {
    const std::string pcm = PcmFormat(2);
    const std::string data = SampleBytes(TwoToneFrames(9000));
    std::string hostileList = RiffWave({{"fmt ", pcm}, {"LIST", "abcd"}, {"data", data}});
    // The RIFF header takes 12 bytes and the fmt chunk 8 + 16, so the LIST chunk begins at byte 36
    // and its size field at byte 40. Read as little-endian, the new bytes are 0x7FFFFFF0, the
    // 2147483632 named in the expected message.
    hostileList.replace(40, 4, "\xF0\xFF\xFF\x7F");  // the LIST size runs past the end
    std::string floats = pcm;
    // The format tag is the first little-endian field of the fmt chunk, so changing its low byte
    // turns PCM into format 3.
    floats[0] = 3;
    struct Case {
        const char* name;
        std::string file;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"text", std::string(100, 'x'), "The file does not begin with a RIFF WAVE header."},
        {"hostile", hostileList,
         "The chunk \"LIST\" at byte 36 declares 2147483632 bytes, past the end of the file (" +
             std::to_string(hostileList.size()) + " bytes)."},
        {"shortfmt", RiffWave({{"fmt ", pcm.substr(0, 8)}, {"data", data}}),
         "The fmt chunk is 8 bytes long; a format needs at least 16."},
        {"nofmt", RiffWave({{"LIST", "abcd"}, {"data", data}}),
         "The file holds a data chunk but no fmt chunk that describes it."},
        {"nodata", RiffWave({{"fmt ", pcm}, {"LIST", data}}),
         "The file is " + std::to_string(RiffWave({{"fmt ", pcm}, {"LIST", data}}).size()) +
             " bytes long: a header and no audio data."},
        {"float16", RiffWave({{"fmt ", floats}, {"data", data}}),
         "The header declares format 3, not PCM; only PCM samples can be read."},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so an out.vrn found at the end can only come from this
        // import.
        TempFolder folder;
        Workspace ws;
        FakeHost host;
        ws.ui.Text("Dir2") = folder.Path();
        const std::string wav = folder.Write(std::string(c.name) + ".wav", c.file);
        EXPECT_FALSE(ImportWavFile(ws, host, wav, folder.Path() + "out.vrn")) << c.name;
        EXPECT_EQ(ws.run.errorMessage, wav + "   cannot import file.\n" + c.reason) << c.name;
        EXPECT_EQ(ws.run.importFailed, 0) << c.name;  // set back once the command ends
        // The refusal is reported through the workspace's error text only, with no message sent to
        // the host.
        EXPECT_TRUE(host.messages.empty()) << c.name;
        EXPECT_FALSE(std::filesystem::exists(folder.Path() + "out.vrn")) << c.name;
    }
}

}  // namespace
}  // namespace vorn
