// The Match EQ through the whole command line: generated music made worse by known EQs (and different
// tracks) is imported, rendered against the original's analyzer file, and the preview measured with the
// test's own 1/3-octave meter and libebur128.
#include <ebur128.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/wait.h>

#include <algorithm>
#include <string>
#include <vector>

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

constexpr double kSeconds = 6;

struct Loudness {
    double integrated = 0, truePeak = -200;
};

Loudness MeasureLoudness(const std::vector<float>& frames) {
    ebur128_state* state = ebur128_init(2, 44100, EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
    ebur128_add_frames_float(state, frames.data(), frames.size() / 2);
    Loudness result;
    ebur128_loudness_global(state, &result.integrated);
    for (unsigned c = 0; c < 2; ++c) {
        double peak = 0;
        ebur128_true_peak(state, c, &peak);
        result.truePeak = std::max(result.truePeak, 20 * std::log10(std::max(peak, 1e-10)));
    }
    ebur128_destroy(&state);
    return result;
}

class MatchRecovery : public ::testing::Test {
  protected:
    std::string WriteWav(const std::string& name, const std::vector<float>& frames) {
        const std::string path = folder.File(name);
        EXPECT_TRUE(testing::WriteAudio(path, SF_FORMAT_WAV | SF_FORMAT_PCM_24, 44100, 2, frames));
        return path;
    }
    std::string Import(const std::string& wav, const std::string& vrn) {
        const VornRun run = RunVorn(folder, "import --accuracy fast --out " + folder.File(vrn) + " " + wav);
        EXPECT_EQ(ExitStatus(run), 0) << run.err;
        return folder.File(vrn);
    }
    // Renders `mix` against `reference` (the mix imported by the render) and returns the preview.
    std::vector<float> Render(const std::string& mix, const std::string& reference,
                              const std::string& more = "") {
        const VornRun run = RunVorn(folder, "render " + mix + " --reference " + reference + " --out " +
                                                folder.File("out.wav") + " --bits 32f" + more);
        EXPECT_EQ(ExitStatus(run), 0) << run.err;
        lastReport = run.out;
        return ReadFloats(folder.File("out.wav"));
    }
    testing::TempFolder folder;
    std::string lastReport;
};

// Five known EQs (shelves, peaks, tilts up to 8 dB, Mid and Side apart) are undone to a quarter of a dB
// in each 1/3 octave of Mid and Side, at least 85 % of the way; the preview reaches the original's
// loudness under the ceiling.
TEST_F(MatchRecovery, UndoesKnownEqsOfMidAndSide) {
    const std::vector<float> original = testing::MusicTrack({}, kSeconds);
    const std::string reference = Import(WriteWav("ref.wav", original), "ref.vrn");
    const testing::ThirdOctaves target = testing::MeasureThirdOctaves(original);
    const Loudness targetLoudness = MeasureLoudness(original);
    for (const testing::KnownEq& eq : testing::WorseningEqs()) {
        const std::vector<float> worse = testing::ApplyKnownEq(original, eq);
        const std::vector<float> preview = Render(WriteWav("mix.wav", worse), reference);
        ASSERT_EQ(preview.size(), original.size()) << eq.name;
        EXPECT_NE(lastReport.find("EQ: the Match EQ at 100 %, width 100 %, a Mid/Side linear-phase FIR"),
                  std::string::npos)
            << lastReport;
        const testing::ThirdOctaves before = testing::MeasureThirdOctaves(worse);
        const testing::ThirdOctaves after = testing::MeasureThirdOctaves(preview);
        const double midBefore = testing::ToneDistance(before.mid, target.mid);
        const double sideBefore = testing::ToneDistance(before.side, target.side);
        const double midAfter = testing::ToneDistance(after.mid, target.mid);
        const double sideAfter = testing::ToneDistance(after.side, target.side);
        EXPECT_LE(midAfter, 0.25) << eq.name << ": Mid from " << midBefore;
        EXPECT_LE(sideAfter, 0.25) << eq.name << ": Side from " << sideBefore;
        if (midBefore > 0.5) {
            EXPECT_LE(midAfter, 0.15 * midBefore) << eq.name;
        }
        if (sideBefore > 0.5) {
            EXPECT_LE(sideAfter, 0.15 * sideBefore) << eq.name;
        }
        const Loudness reached = MeasureLoudness(preview);
        EXPECT_NEAR(reached.integrated, targetLoudness.integrated, 0.3) << eq.name << "\n" << lastReport;
        EXPECT_LE(reached.truePeak, -1 + 0.1) << eq.name;
    }
}

// Different tracks: the preview keeps at most 35 % of the mix's 1/3-octave distance to the reference.
TEST_F(MatchRecovery, BringsADifferentTrackTowardsTheReference) {
    testing::TrackStyle bright;
    bright.seed = 11, bright.bpm = 128, bright.rootMidi = 40, bright.brightness = 0.9, bright.width = 0.8;
    testing::TrackStyle dark;
    dark.seed = 23, dark.bpm = 96, dark.rootMidi = 43, dark.brightness = 0.15, dark.width = 0.2,
    dark.hats = 0.3;
    dark.drums = 1.4;
    const std::vector<float> referenceFrames = testing::MusicTrack(bright, kSeconds);
    const std::vector<float> mixFrames = testing::MusicTrack(dark, kSeconds);
    const std::string reference = Import(WriteWav("ref.wav", referenceFrames), "ref.vrn");
    const std::vector<float> preview = Render(WriteWav("mix.wav", mixFrames), reference);
    const testing::ThirdOctaves target = testing::MeasureThirdOctaves(referenceFrames);
    const testing::ThirdOctaves before = testing::MeasureThirdOctaves(mixFrames);
    const testing::ThirdOctaves after = testing::MeasureThirdOctaves(preview);
    EXPECT_LE(testing::ToneDistance(after.mid, target.mid),
              0.35 * testing::ToneDistance(before.mid, target.mid));
    EXPECT_LE(testing::ToneDistance(after.side, target.side),
              0.35 * testing::ToneDistance(before.side, target.side));
}

// `--eq final` renders as before the Match EQ; analyzer files without a profile fall back to the EQ
// Final and say so (and quietly get no compressors unless they were asked for).
TEST_F(MatchRecovery, FinalOnRequestAndForFilesWithoutAProfile) {
    const std::vector<float> original = testing::MusicTrack({}, 3);
    const std::string wav = WriteWav("ref.wav", original);
    const std::string reference = Import(wav, "ref.vrn");
    Render(wav, reference, " --eq final");
    EXPECT_NE(lastReport.find("EQ: the EQ Final at 100 %"), std::string::npos) << lastReport;
    // The same file with its profile block cut off, as files imported before it were.
    std::string old = folder.Read("ref.vrn");
    old = old.substr(0, old.find("PROFILE!"));
    folder.Write("old.vrn", old);
    const VornRun run = RunVorn(folder, "render " + wav + " --reference " + folder.File("old.vrn") +
                                            " --out " + folder.File("out.wav"));
    EXPECT_EQ(ExitStatus(run), 0) << run.err;
    EXPECT_NE(run.out.find("EQ: the EQ Final at 100 %"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("vorn render: The EQ Final is used: the reference carries no tonal profile "
                           "(re-import for the measured match)."),
              std::string::npos)
        << run.err;
    // The compressors are on by default only where both files carry band dynamics: no word about them
    // here unless asked for.
    EXPECT_EQ(run.err.find("No compression advice"), std::string::npos) << run.err;
    const VornRun asked = RunVorn(folder, "render " + wav + " --reference " + folder.File("old.vrn") +
                                              " --out " + folder.File("out.wav") + " --dynamics on");
    EXPECT_NE(asked.err.find("No compression advice: the reference carries no band dynamics"),
              std::string::npos)
        << asked.err;
    const VornRun bad = RunVorn(folder, "render " + wav + " --reference " + reference + " --out " +
                                            folder.File("x.wav") + " --eq best");
    EXPECT_EQ(ExitStatus(bad), 2);
    EXPECT_NE(bad.err.find("--eq is match or final, not 'best'"), std::string::npos) << bad.err;
}

}  // namespace
}  // namespace vorn
