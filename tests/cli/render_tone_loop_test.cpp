// The preview's loops after the limiter through the whole command line: generated music made worse by
// known EQs, rendered against the original peaking at 0 dBFS (so the -1 dBTP ceiling makes the limiter
// work), measured with the test's own 1/3-octave meter; a mono reference; and the report's tone and width
// figures against that meter.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "support/audio_maker.h"
#include "support/music_maker.h"
#include "support/run_vorn.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

using testing::ExitStatus;
using testing::Peaking;
using testing::ThirdOctaves;
using testing::VornRun;

constexpr double kSeconds = 8;

// The figure after `label` in the report (e.g. "Tone: within "); NaN when the report has none.
double Figure(const std::string& report, const std::string& label) {
    const size_t at = report.find(label);
    return at == std::string::npos ? std::nan("") : std::stod(report.substr(at + label.size()));
}

// Mean absolute difference of (Side - Mid) per 1/3 octave between two measures.
double WidthDistance(const ThirdOctaves& a, const ThirdOctaves& b) {
    double sum = 0;
    for (size_t k = 0; k < a.mid.size(); ++k)
        sum += std::fabs((a.side[k] - a.mid[k]) - (b.side[k] - b.mid[k]));
    return sum / static_cast<double>(a.mid.size());
}

// The mean of (Side - Mid) of `a` less that of `b` (dB): how much wider `a` is.
double WidthChange(const ThirdOctaves& a, const ThirdOctaves& b) {
    double sum = 0;
    for (size_t k = 0; k < a.mid.size(); ++k) sum += (a.side[k] - a.mid[k]) - (b.side[k] - b.mid[k]);
    return sum / static_cast<double>(a.mid.size());
}

class RenderToneLoop : public ::testing::Test {
  protected:
    std::string WriteWav(const std::string& name, const std::vector<float>& frames, int channels = 2) {
        const std::string path = folder.File(name);
        EXPECT_TRUE(testing::WriteAudio(path, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, channels, frames));
        return path;
    }
    std::string Import(const std::string& wav, const std::string& vrn) {
        const VornRun run =
            testing::RunVorn(folder, "import --accuracy fast --out " + folder.File(vrn) + " " + wav);
        EXPECT_EQ(ExitStatus(run), 0) << run.err;
        return folder.File(vrn);
    }
    std::vector<float> Render(const std::string& mix, const std::string& reference,
                              const std::string& more = "") {
        const VornRun run =
            testing::RunVorn(folder, "render " + mix + " --reference " + reference + " --out " +
                                         folder.File("out.wav") + " --bits 32f" + more);
        EXPECT_EQ(ExitStatus(run), 0) << run.err;
        report = run.out;
        return testing::ReadFloats(folder.File("out.wav"));
    }
    testing::TempFolder folder;
    std::string report;
};

// Known EQs are undone under the limiter to 0.15 dB per 1/3 octave of Mid and Side, at the
// reference's loudness under the ceiling; the report's tone and width figures are those of the written
// file as the test's own meter finds them.
TEST_F(RenderToneLoop, UndoesKnownEqsUnderTheLimiterAndReportsHowClose) {
    const std::vector<float> original = Peaking(testing::MusicTrack({}, kSeconds));
    const std::string reference = Import(WriteWav("ref.wav", original), "ref.vrn");
    const ThirdOctaves target = testing::MeasureThirdOctaves(original);
    for (const testing::KnownEq& eq : testing::WorseningEqs()) {
        const std::vector<float> preview =
            Render(WriteWav("mix.wav", Peaking(testing::ApplyKnownEq(original, eq), 0.7f)), reference);
        ASSERT_EQ(preview.size(), original.size()) << eq.name;
        const ThirdOctaves after = testing::MeasureThirdOctaves(preview);
        const double mid = testing::ToneDistance(after.mid, target.mid);
        const double side = testing::ToneDistance(after.side, target.side);
        EXPECT_LE(mid, 0.2) << eq.name << "\n" << report;
        EXPECT_LE(side, 0.2) << eq.name << "\n" << report;
        // The report measures with the import's meter, the test with its own (Welch, 16384 points), which
        // reads a clip of 8 s about a tenth of a dB higher in these cases.
        EXPECT_NEAR(Figure(report, "Tone: within "), mid, 0.15) << eq.name << "\n" << report;
        EXPECT_NEAR(Figure(report, "Width: within "), WidthDistance(after, target), 0.2) << eq.name << "\n"
                                                                                         << report;
        EXPECT_NE(report.find("Limiter: ceiling -1.00 dBTP, largest gain reduction "), std::string::npos);
        EXPECT_GT(Figure(report, "largest gain reduction "), 0.3) << eq.name << "\n" << report;
    }
}

// A mono reference says nothing about width: the mix's width is kept, and Width % still moves it.
TEST_F(RenderToneLoop, MonoReferenceKeepsTheMixWidth) {
    testing::TrackStyle wide;
    wide.seed = 11, wide.width = 0.8;
    const std::vector<float> stereo = testing::MusicTrack(wide, kSeconds);
    std::vector<float> mono(stereo.size() / 2);
    for (size_t k = 0; k < mono.size(); ++k) mono[k] = 0.5f * (stereo[2 * k] + stereo[2 * k + 1]);
    const std::string reference = Import(WriteWav("mono.wav", mono, 1), "mono.vrn");
    const std::vector<float> mixFrames =
        Peaking(testing::ApplyKnownEq(stereo, testing::WorseningEqs()[1]), 0.7f);
    const std::string mix = WriteWav("mix.wav", mixFrames);
    const ThirdOctaves before = testing::MeasureThirdOctaves(mixFrames);
    const ThirdOctaves kept = testing::MeasureThirdOctaves(Render(mix, reference));
    EXPECT_NE(report.find("The reference is (nearly) mono: the mix's width is kept"), std::string::npos)
        << report;
    EXPECT_LE(WidthDistance(kept, before), 0.3) << report;
    EXPECT_EQ(report.find("Width: within"), std::string::npos) << report;
    const ThirdOctaves narrower = testing::MeasureThirdOctaves(Render(mix, reference, " --width 50"));
    EXPECT_NEAR(WidthChange(narrower, before), 20 * std::log10(0.5), 0.3) << report;
    EXPECT_NE(report.find(
                  "The reference is (nearly) mono: Width 50 % sets the mix's Side -6.02 dB against its Mid"),
              std::string::npos)
        << report;
}

// A mix that is its reference comes back as it went in, at the reference's level: no EQ, no gain beyond
// the rounding of the two loudness measures, the limiter never reached, no tone correction.
TEST_F(RenderToneLoop, MixEqualToTheReferenceComesBackAsItWas) {
    const std::vector<float> track = Peaking(testing::MusicTrack({}, kSeconds), 0.5f);
    const std::string wav = WriteWav("track.wav", track);
    const std::string reference = Import(wav, "track.vrn");
    const std::vector<float> preview = Render(wav, reference);
    ASSERT_EQ(preview.size(), track.size()) << report;
    double largest = 0;
    for (size_t k = 0; k < track.size(); ++k)
        largest = std::max(largest, std::fabs(static_cast<double>(preview[k]) - track[k]));
    EXPECT_LE(largest, 1e-3) << report;
    EXPECT_NE(report.find("EQ: none (the Match EQ at 100 % is flat)"), std::string::npos) << report;
    EXPECT_NEAR(Figure(report, "Gain: "), 0, 0.01) << report;
    EXPECT_NEAR(Figure(report, "largest gain reduction "), 0, 1e-9) << report;
    EXPECT_EQ(report.find("Tone loop:"), std::string::npos) << report;
    // The output is measured as the import measured the reference, from the data offset on: the same
    // audio reads the same.
    EXPECT_LE(Figure(report, "Tone: within "), 0.005) << report;
    EXPECT_LE(std::fabs(Figure(report, "the largest difference ")), 0.01) << report;
}

// `--json` carries the report's figures.
TEST_F(RenderToneLoop, JsonCarriesTheFigures) {
    const std::vector<float> original = Peaking(testing::MusicTrack({}, 4));
    const std::string reference = Import(WriteWav("ref.wav", original), "ref.vrn");
    const std::string mix =
        WriteWav("mix.wav", Peaking(testing::ApplyKnownEq(original, testing::WorseningEqs()[0]), 0.7f));
    const VornRun run = testing::RunVorn(folder, "render " + mix + " --reference " + reference + " --out " +
                                                     folder.File("out.wav") + " --json");
    ASSERT_EQ(ExitStatus(run), 0) << run.err;
    for (const char* key :
         {"{\"Output\":\"", ",\"Tone\":{\"MeanDB\":", ",\"WidthDB\":", ",\"ToneCorrections\":",
          ",\"ToneLoopLargestChangeDB\":", ",\"LimiterPasses\":", ",\"MonoReference\":false",
          ",\"Report\":[\"EQ: the Match EQ at 100 %", ",\"ErrorMessages\":[]}"})
        EXPECT_NE(run.out.find(key), std::string::npos) << key << "\n" << run.out;
    const double mean = Figure(run.out, "\"Tone\":{\"MeanDB\":");
    EXPECT_NEAR(mean, Figure(run.out, "Tone: within "), 0.005) << run.out;
}

}  // namespace
}  // namespace vorn
