#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "dynamics/band_dynamics_meter.h"
#include "support/audio_maker.h"
#include "support/music_maker.h"
#include "support/run_vorn.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

using testing::ExitStatus;
using testing::ReadFloats;
using testing::RunVorn;
using testing::VornRun;

// The same music with its level swung by +-5 dB every 0.35 s (out of step with the beat, so that no band's
// pattern lines up with the swing): wider in every band.
std::vector<float> Swung(const std::vector<float>& frames) {
    std::vector<float> out = frames;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i / 2) / 44100;
        out[i] *= static_cast<float>(std::pow(10.0, (std::fmod(t, 0.7) < 0.35 ? 5 : -5) / 20.0));
    }
    return out;
}

BandDynamics Measure(const std::vector<float>& frames) {
    BandDynamicsMeter meter(2, 44100);
    meter.AddFrames(frames.data(), static_cast<std::int64_t>(frames.size() / 2));
    return meter.Finish();
}

// The ratio of each band in an export's text ("  Ratio: 2.50:1" in the band's paragraph; 1 for "No
// compression").
std::vector<double> ExportedRatios(const std::string& text) {
    std::vector<double> ratios;
    for (int b = 1; b <= 4; ++b) {
        const size_t at = text.find("\nBand " + std::to_string(b) + ": ");
        if (at == std::string::npos) return {};
        const size_t end = text.find("\nBand ", at + 1);
        const size_t ratio = text.find("  Ratio: ", at);
        ratios.push_back(ratio < end ? std::stod(text.substr(ratio + 9)) : 1.0);
    }
    return ratios;
}

// The ratio of each band in the render's report ("Compressor Low 20-120 Hz: ratio 1.59:1, ..."; 1 for "no
// compression").
std::vector<double> RenderedRatios(const std::string& report) {
    std::vector<double> ratios;
    for (size_t at = report.find("Compressor "); at != std::string::npos;
         at = report.find("Compressor ", at + 1)) {
        const std::string line = report.substr(at, report.find('\n', at) - at);
        const size_t ratio = line.find(": ratio ");
        ratios.push_back(ratio == std::string::npos ? 1.0 : std::stod(line.substr(ratio + 8)));
    }
    return ratios;
}

class DynamicsAdviceCommand : public ::testing::Test {
  protected:
    std::string Import(const std::vector<float>& frames, const std::string& name) {
        const std::string wav = folder.File(name + ".wav");
        EXPECT_TRUE(testing::WriteAudio(wav, SF_FORMAT_WAV | SF_FORMAT_PCM_24, 44100, 2, frames));
        const VornRun run =
            RunVorn(folder, "import --accuracy fast --out " + folder.File(name + ".vrn") + " " + wav);
        EXPECT_EQ(ExitStatus(run), 0) << run.err;
        return folder.File(name + ".vrn");
    }
    testing::TempFolder folder;
};

TEST_F(DynamicsAdviceCommand, AWiderMixIsCompressedAndTheSameFileIsLeftAlone) {
    const std::vector<float> music = testing::MusicTrack({}, 6);
    const std::string reference = Import(music, "ref");
    const std::string mix = Import(Swung(music), "mix");

    const VornRun wide = RunVorn(folder, "compare " + mix + " " + reference + " --json --export-dynamics " +
                                             folder.File("advice.txt") + " --report " + folder.File("r.pdf"));
    ASSERT_EQ(ExitStatus(wide), 0) << wide.err;
    const size_t key = wide.out.find("\"DynamicsAdvice\":[{\"Band\":\"Low\"");
    ASSERT_NE(key, std::string::npos) << wide.out;
    const std::string advice = wide.out.substr(key, wide.out.find(']', key) - key);
    for (const char* band : {"\"Low\"", "\"Low Mid\"", "\"High Mid\""}) {
        const size_t at = advice.find(std::string("\"Band\":") + band);
        ASSERT_NE(at, std::string::npos) << band;
        EXPECT_EQ(advice.compare(advice.find("\"Compress\":", at), 15, "\"Compress\":true"), 0)
            << band << advice;
    }
    const std::string text = folder.Read("advice.txt");
    EXPECT_EQ(text.rfind("VORN multiband compression advice\nMix: mix.vrn\nReference: ref.vrn\n", 0), 0u)
        << text;
    EXPECT_NE(text.find("  Ratio: "), std::string::npos) << text;
    // The report carries the advice and the Match EQ on pages of their own.
    ASSERT_EQ(std::system(("pdftotext -layout " + folder.File("r.pdf") + " " + folder.File("r.txt")).c_str()),
              0);
    const std::string report = folder.Read("r.txt");
    EXPECT_NE(report.find("Dynamics: compression advice"), std::string::npos) << report;
    EXPECT_NE(report.find("Match EQ"), std::string::npos) << report;

    const VornRun same = RunVorn(folder, "compare " + reference + " " + reference + " --json");
    ASSERT_EQ(ExitStatus(same), 0) << same.err;
    EXPECT_NE(same.out.find("\"DynamicsAdvice\":["), std::string::npos);
    EXPECT_EQ(same.out.find("\"Compress\":true"), std::string::npos) << same.out;
}

TEST_F(DynamicsAdviceCommand, FilesWithoutBandDynamicsGetNoAdviceAndSaySo) {
    const std::string reference = Import(testing::MusicTrack({}, 3), "ref");
    std::string old = folder.Read("ref.vrn");
    folder.Write("old.vrn", old.substr(0, old.find("PROFILE!")));
    const VornRun run = RunVorn(folder, "compare " + folder.File("old.vrn") + " " + reference +
                                            " --json --export-dynamics " + folder.File("advice.txt"));
    EXPECT_EQ(ExitStatus(run), 1);
    EXPECT_EQ(run.out.find("DynamicsAdvice"), std::string::npos);
    EXPECT_NE(run.err.find("No compression advice: the source carries no band dynamics (re-import for the "
                           "measured dynamics)."),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(folder.File("advice.txt")));
}

// The preview of the swung mix, compressed by default: each band's spread comes most of the way to the
// reference's, the report gives every compressor's gain reduction, and the compressed mix kept for the
// render's passes is gone afterwards; with --dynamics off, or the EQ Final (which renders as before), the
// spread stays where it was.
TEST_F(DynamicsAdviceCommand, ThePreviewCompressesTheMixTowardsTheReference) {
    const std::vector<float> music = testing::MusicTrack({}, 8);
    const std::string reference = Import(music, "ref");
    const std::vector<float> swung = Swung(music);
    Import(swung, "mix");
    const auto render = [&](const std::string& more) {
        const VornRun run =
            RunVorn(folder, "render " + folder.File("mix.wav") + " --source " + folder.File("mix.vrn") +
                                " --reference " + reference + " --out " + folder.File("out.wav") +
                                " --bits 32f --no-limiter" + more);
        EXPECT_EQ(ExitStatus(run), 0) << run.err;
        return std::pair{Measure(ReadFloats(folder.File("out.wav"))), run.out};
    };
    const BandDynamics target = Measure(music);
    const BandDynamics before = Measure(swung);
    const auto [on, report] = render("");
    EXPECT_FALSE(std::filesystem::exists(folder.File("out.wav.compressed.wav")));
    const auto [off, plain] = render(" --dynamics off");
    EXPECT_NE(report.find("Compressor Low Mid 120-2000 Hz: ratio "), std::string::npos) << report;
    EXPECT_EQ(plain.find("Compressor"), std::string::npos) << plain;
    EXPECT_EQ(render(" --eq final").second.find("Compressor"), std::string::npos);
    for (int b = 0; b < 3; ++b) {
        const double gap = before.Spread(b) - target.Spread(b);
        ASSERT_GT(gap, 3) << b;
        // Within a dB of the reference's spread, or at least 70 % of the gap closed.
        const double left = std::fabs(on.Spread(b) - target.Spread(b));
        EXPECT_TRUE(left <= 1 || left <= 0.3 * gap) << "band " << b << ": " << left << " dB of " << gap;
        // Without the compressors only the Match EQ acts: on 8 s of swung music its curve is not quite
        // flat, which moves a band's spread by up to about a dB.
        EXPECT_NEAR(off.Spread(b), before.Spread(b), 1.0) << "band " << b;
    }
}

// What compare exports is what the preview renders, at every amount: the same corrected ratios (the
// export says they are), 1:1 at 0 % (and the export says why), rising with the amount.
TEST_F(DynamicsAdviceCommand, ExportedAndRenderedRatiosAgreeAtEveryAmount) {
    const std::vector<float> music = testing::MusicTrack({}, 8);
    const std::string reference = Import(music, "ref");
    const std::string mix = Import(Swung(music), "mix");
    std::vector<double> previous(4, 1.0);
    for (const int amount : {0, 25, 50, 75, 100}) {
        const std::string percent = " --dynamics-amount " + std::to_string(amount);
        const VornRun compare = RunVorn(folder, "compare " + mix + " " + reference + percent +
                                                    " --export-dynamics " + folder.File("advice.txt"));
        ASSERT_EQ(ExitStatus(compare), 0) << compare.err;
        const std::string text = folder.Read("advice.txt");
        EXPECT_NE(text.find("Ratios: as the preview applies them, corrected on " + folder.File("mix.wav")),
                  std::string::npos)
            << text;
        const VornRun render =
            RunVorn(folder, "render " + folder.File("mix.wav") + " --source " + mix + " --reference " +
                                reference + " --out " + folder.File("out.wav") + " --no-limiter" + percent);
        ASSERT_EQ(ExitStatus(render), 0) << render.err;
        const std::vector<double> exported = ExportedRatios(text), rendered = RenderedRatios(render.out);
        ASSERT_EQ(exported.size(), 4u) << text;
        ASSERT_EQ(rendered.size(), 4u) << render.out;
        for (size_t b = 0; b < 4; ++b) {
            EXPECT_NEAR(exported[b], rendered[b], 0.05) << amount << " % band " << b;
            EXPECT_GE(exported[b], previous[b]) << amount << " % band " << b;
            if (amount == 0) {
                EXPECT_EQ(exported[b], 1.0) << b;
            }
        }
        if (amount == 0) {
            EXPECT_NE(text.find("No compression (amount 0 %)"), std::string::npos) << text;
        }
        if (amount == 100) {
            EXPECT_GT(*std::max_element(exported.begin(), exported.end()), 1.2) << text;
        }
        previous = exported;
    }
}

// An analyzer file whose audio has moved gets the estimate, marked in the JSON, the export and the
// report; `--mix` leads to the audio again and the corrected advice comes back.
TEST_F(DynamicsAdviceCommand, AMixWhoseAudioMovedGetsTheMarkedEstimate) {
    const std::vector<float> music = testing::MusicTrack({}, 6);
    const std::string reference = Import(music, "ref");
    const std::string mix = Import(Swung(music), "mix");
    const std::string args =
        "compare " + mix + " " + reference + " --json --export-dynamics " + folder.File("advice.txt");
    const VornRun found = RunVorn(folder, args);
    ASSERT_EQ(ExitStatus(found), 0) << found.err;
    EXPECT_NE(found.out.find("\"DynamicsCalibrated\":true"), std::string::npos) << found.out;
    const std::vector<double> corrected = ExportedRatios(folder.Read("advice.txt"));

    std::filesystem::rename(folder.File("mix.wav"), folder.File("moved.wav"));
    const VornRun moved = RunVorn(folder, args + " --report " + folder.File("r.pdf"));
    ASSERT_EQ(ExitStatus(moved), 0) << moved.err;
    EXPECT_NE(moved.out.find("\"DynamicsCalibrated\":false,\"DynamicsNote\":\"estimate: the mix's audio "
                             "was not found\""),
              std::string::npos)
        << moved.out;
    const std::string text = folder.Read("advice.txt");
    EXPECT_NE(text.find("Ratios: estimate: the mix's audio was not found\n"), std::string::npos) << text;
    EXPECT_NE(ExportedRatios(text), corrected) << text;
    ASSERT_EQ(std::system(("pdftotext " + folder.File("r.pdf") + " " + folder.File("r.txt")).c_str()), 0);
    EXPECT_NE(folder.Read("r.txt").find("estimate: the mix's audio was not found"), std::string::npos);

    const VornRun led = RunVorn(folder, args + " --mix " + folder.File("moved.wav"));
    ASSERT_EQ(ExitStatus(led), 0) << led.err;
    EXPECT_NE(led.out.find("\"DynamicsCalibrated\":true"), std::string::npos) << led.out;
    EXPECT_EQ(ExportedRatios(folder.Read("advice.txt")), corrected);

    const VornRun missing = RunVorn(folder, args + " --mix " + folder.File("nowhere.wav"));
    EXPECT_EQ(ExitStatus(missing), 2);
    EXPECT_NE(missing.err.find("--mix needs the mix's audio file"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace vorn
