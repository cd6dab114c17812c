// The advice in a few lines, in the order the preview applies it: the compression, the largest moves of
// the EQ chosen (and the width), the loudness gain, its limiting, then the stereo balance; the same lines
// in `vorn compare`'s text, the report's first page and the Process tab.
#include "exports/advice_summary.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "core/workspace.h"
#include "dynamics/dynamics_choice.h"
#include "dynamics/loudness_figures_standard.h"
#include "eq/match_eq_choice.h"
#include "support/audio_maker.h"
#include "support/music_maker.h"
#include "support/reference_sets.h"
#include "support/run_vorn.h"
#include "support/temp_folder.h"

namespace vorn::testing {
namespace {

// The analysis axis (20000^((n + 200) / 1200), n = 1..1000) with a gain curve made of bumps.
struct Curve {
    std::vector<double> hz, db;
    Curve() {
        for (int n = 1; n <= 1000; ++n) {
            hz.push_back(std::pow(20000.0, (n + 200) / 1200.0));
            db.push_back(0);
        }
    }
    // A bell of `gain` dB at `centre` Hz, `octaves` wide at its half height.
    Curve& Bump(double centre, double gain, double octaves = 0.7) {
        for (size_t i = 0; i < hz.size(); ++i) {
            const double distance = std::log2(hz[i] / centre) / octaves * 2;
            db[i] += gain * std::exp(-distance * distance * std::log(2.0));
        }
        return *this;
    }
};

TEST(AdviceSummary, LargestEqMovesArePeaksAnOctaveApartInsideTheAudibleRange) {
    struct Case {
        const char* what;
        Curve curve;
        std::vector<std::pair<double, double>> moves;  // gain, Hz (within 3 % in frequency)
    };
    const Case cases[] = {
        {"three bumps, largest first",
         Curve().Bump(80, 3.2).Bump(3100, -4.5).Bump(12000, 1.1),
         {{-4.5, 3100}, {3.2, 80}, {1.1, 12000}}},
        {"a small ripple beside a large bump is not a move of its own",
         Curve().Bump(1000, 5).Bump(1300, 0.8, 0.2),
         {{5, 1000}}},
        {"moves below 0.5 dB and below 20 Hz are left out", Curve().Bump(8, -9, 0.3).Bump(500, 0.4), {}},
        {"at most three",
         Curve().Bump(50, 2).Bump(200, -2.5).Bump(1000, 3).Bump(5000, -3.5),
         {{-3.5, 5000}, {3, 1000}, {-2.5, 200}}},
    };
    for (const Case& c : cases) {
        const std::vector<EqMove> moves = LargestEqMoves(c.curve.hz, c.curve.db);
        ASSERT_EQ(moves.size(), c.moves.size()) << c.what;
        for (size_t i = 0; i < moves.size(); ++i) {
            EXPECT_NEAR(moves[i].gain, c.moves[i].first, 0.05) << c.what << " move " << i;
            EXPECT_NEAR(moves[i].frequency, c.moves[i].second, c.moves[i].second * 0.03)
                << c.what << " move " << i;
        }
    }
    // A curve rising to the top of the range peaks at its last point.
    Curve rising;
    for (size_t i = 0; i < rising.db.size(); ++i) rising.db[i] = static_cast<double>(i) / 100;
    const std::vector<EqMove> top = LargestEqMoves(rising.hz, rising.db);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_NEAR(top[0].frequency, 20000, 1);
}

// The line that starts with `start` ("" when there is none).
std::string LineOf(const std::vector<std::string>& lines, const std::string& start) {
    for (const std::string& line : lines)
        if (line.rfind(start, 0) == 0) return line;
    return "";
}

StandardLoudness Figures(double integrated, double truePeak) {
    StandardLoudness f;
    f.measured = true;
    f.integrated = integrated;
    f.range = 6;
    f.samplePeak = f.samplePeakLeft = f.samplePeakRight = truePeak - 0.2;
    f.truePeak = f.truePeakLeft = f.truePeakRight = truePeak;
    return f;
}

// A flat spectrum at `level` dB with a bump of `bumpDb` at `bumpHz`; the time lines at `level` too.
AnalyzerContent Spectrum(double level, double bumpHz, double bumpDb) {
    return AnalyzerContent{[=](int row, int) {
                               const double hz = std::pow(20000.0, (row + 200) / 1200.0);
                               const double d = std::log2(hz / bumpHz) / 0.5;
                               return level + bumpDb * std::exp(-d * d);
                           },
                           level};
}

struct Pair {
    TempFolder folder;
    std::string source, reference;
    Pair(const StandardLoudness& sourceLoudness, const StandardLoudness& referenceLoudness) {
        source = WriteComparisonFile(folder.File("mix.vrn"), Spectrum(-30, 1000, 0), sourceLoudness);
        reference =
            WriteComparisonFile(folder.File("@master.vrn"), Spectrum(-26, 1000, 6), referenceLoudness);
    }
};

TEST(AdviceSummary, LinesSayTheOrderTheMovesTheLoudnessGainItsLimitingAndTheBalance) {
    Pair files(Figures(-16, -2.5), Figures(-9.5, -0.3));
    LoadedPair loaded(files.source, files.reference);
    const std::vector<std::string> lines = AdviceSummaryLines(loaded.ws);
    // Files without tonal profiles or band dynamics: no compression, the EQ Final, no width line.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], kAdviceOrder);
    EXPECT_EQ(lines[1], "Compression: none (\"Dynamics in the preview\" is off)");
    // The reference lies 4 dB above everywhere and 6 dB more around 1 kHz.
    EXPECT_EQ(lines[2].rfind("EQ: +", 0), 0u) << lines[2];
    EXPECT_NE(lines[2].find(" at 1.0 kHz (EQ Final, both channels, amount 100 %)"), std::string::npos)
        << lines[2];
    // -9.5 - (-16) = 6.5 dB of gain lifts the true peak from -2.5 to +4.0 dBTP: 5.0 dB over the -1 ceiling.
    EXPECT_EQ(lines[3], "Loudness: raise the source by 6.5 dB to the reference's -9.5 LUFS");
    EXPECT_EQ(lines[4],
              "Limiting: the true peak would reach 4.0 dBTP, so the limiter must take 5.0 dB to keep under "
              "-1.0 dBTP");
    EXPECT_EQ(
        lines[5].rfind("Stereo balance: as the reference's, left and right alike (RMS gains: left +", 0), 0u)
        << lines[5];

    // The same lines on the Process tab.
    std::string joined;
    for (const std::string& line : lines) joined += (joined.empty() ? "" : "\n") + line;
    EXPECT_EQ(loaded.ws.ui.Text(kAdviceSummaryLabel), joined);

    // With the compressors on, files without band dynamics get none and are told why.
    loaded.ws.ui.Value(kDynamicsToggle) = 1;
    EXPECT_EQ(AdviceSummaryLines(loaded.ws)[1],
              "Compression: none (neither file carries band dynamics; re-import for the measured dynamics)");

    // A ceiling the gain stays under asks no limiting; a louder source is lowered.
    Pair quiet(Figures(-12, -6), Figures(-11, -0.3));
    LoadedPair gentle(quiet.source, quiet.reference);
    EXPECT_EQ(LineOf(AdviceSummaryLines(gentle.ws), "Limiting: "),
              "Limiting: none needed; the true peak would reach -5.0 dBTP, under the -1.0 dBTP ceiling");
    Pair loud(Figures(-8, -0.1), Figures(-11, -0.3));
    LoadedPair lower(loud.source, loud.reference);
    EXPECT_EQ(LineOf(AdviceSummaryLines(lower.ws), "Loudness: "),
              "Loudness: lower the source by 3.0 dB to the reference's -11.0 LUFS");
}

TEST(AdviceSummary, WithoutFiguresByTheStandardTheTimeLinesGiveTheGain) {
    Pair files({}, {});
    LoadedPair loaded(files.source, files.reference);
    const std::vector<std::string> lines = AdviceSummaryLines(loaded.ws);
    const Grid& gains = loaded.ws.ui.GridOf("MSFlexGrid9");
    const double rms = Val(gains.Text(1, 1));
    EXPECT_EQ(LineOf(lines, "Limiting: "), "Limiting: not known (no true peak by the standard was measured)");
    EXPECT_EQ(LineOf(lines, "Loudness: "),
              std::string("Loudness: ") + (rms < 0 ? "lower" : "raise") + " the source by " +
                  FixedText(std::fabs(RoundToDecimals(rms, 1)), 1) +
                  " dB (mean RMS level of the time lines; no loudness by the standard was measured)");
}

TEST(AdviceSummary, TheBalanceLineSaysWhichChannelNeedsMore) {
    Pair files({}, {});
    LoadedPair loaded(files.source, files.reference);
    struct Case {
        const char* left;
        const char* right;
        const char* line;
    };
    for (const Case& c :
         {Case{" 4.5", " 4.1",
               "Stereo balance: give the left 0.4 dB more than the right (RMS gains: left +4.5 dB, "
               "right +4.1 dB)"},
          Case{"-1", " .5",
               "Stereo balance: give the right 1.5 dB more than the left (RMS gains: left -1.0 dB, "
               "right +0.5 dB)"},
          Case{" 2", " 2.05",
               "Stereo balance: as the reference's, left and right alike (RMS gains: left +2.0 dB, "
               "right +2.1 dB)"}}) {
        Grid& gains = loaded.ws.ui.GridOf("MSFlexGrid9");
        gains.SetText(1, 2, c.left);
        gains.SetText(1, 3, c.right);
        EXPECT_EQ(LineOf(AdviceSummaryLines(loaded.ws), "Stereo balance: "), c.line);
    }
}

TEST(AdviceSummary, NothingUntilBothFilesAreLoaded) {
    Workspace ws;
    EXPECT_TRUE(AdviceSummaryLines(ws).empty());
    ShowAdviceSummary(ws);
    EXPECT_EQ(ws.ui.Text(kAdviceSummaryLabel),
              "Load a source and a reference: the advice in short shows here.");
}

TEST(AdviceSummary, TheLinesOpenCompareAndTheRestFollowsAsBefore) {
    Pair files(Figures(-16, -2.5), Figures(-9.5, -0.3));
    const VornRun run = RunVorn(files.folder, "compare " + files.source + " " + files.reference);
    ASSERT_EQ(run.status, 0) << run.err;
    // The command line runs the compressors by default, as the preview does.
    LoadedPair loaded(files.source, files.reference, [](Workspace& ws) { ws.ui.Value(kDynamicsToggle) = 1; });
    const std::vector<std::string> lines = AdviceSummaryLines(loaded.ws);
    std::string opening;
    for (const std::string& line : lines) opening += line + "\n";
    opening += "\n";
    ASSERT_EQ(run.out.substr(0, opening.size()), opening);
    // Then the figures as they were printed before: the two loaded files first.
    EXPECT_EQ(run.out.substr(opening.size())
                  .rfind(loaded.ws.ui.Text("Chart1Label") + "\n" + loaded.ws.ui.Text("Chart2Label") +
                             "\nDiviation dB:",
                         0),
              0u)
        << run.out;
    // The JSON has no such lines.
    EXPECT_EQ(RunVorn(files.folder, "compare " + files.source + " " + files.reference + " --json")
                  .out.find("Stereo balance"),
              std::string::npos);
}

// The moves a summary line names ("+4.9 dB at 8.0 kHz, -3.1 dB at 250 Hz (...)"): dB and Hz.
std::vector<EqMove> MovesNamed(const std::string& line) {
    std::vector<EqMove> moves;
    const std::regex move(R"(([+-][0-9.]+) dB at ([0-9.]+) (k?)Hz)");
    for (std::sregex_iterator m(line.begin(), line.end(), move), end; m != end; ++m)
        moves.push_back({std::stod((*m)[1]), std::stod((*m)[2]) * ((*m)[3].length() ? 1000 : 1)});
    return moves;
}

// An independent measure of what the reference has over the mix: 1/3-octave levels (31.5 Hz .. 16 kHz)
// of reference minus mix, the Mid's mean over 100 Hz .. 8 kHz taken from Mid and Side alike, read at `hz`
// between the band centres on a logarithmic axis.
struct ThirdOctaveTruth {
    std::vector<double> mid, side;
    ThirdOctaveTruth(const std::vector<float>& mix, const std::vector<float>& reference) {
        const ThirdOctaves a = MeasureThirdOctaves(mix), b = MeasureThirdOctaves(reference);
        double mean = 0;
        int count = 0;
        for (size_t k = 0; k < a.mid.size(); ++k) {
            mid.push_back(b.mid[k] - a.mid[k]);
            side.push_back(b.side[k] - a.side[k]);
            if (Centre(k) >= 100 && Centre(k) <= 8000) mean += mid.back(), ++count;
        }
        for (size_t k = 0; k < mid.size(); ++k) mid[k] -= mean / count, side[k] -= mean / count;
    }
    static double Centre(size_t k) { return 1000 * std::pow(2.0, (static_cast<double>(k) - 15) / 3); }
    static double At(const std::vector<double>& bands, double hz) {
        const double k =
            std::clamp(3 * std::log2(hz / 1000) + 15, 0.0, static_cast<double>(bands.size() - 1));
        const auto below = static_cast<size_t>(std::floor(k));
        const size_t above = std::min(below + 1, bands.size() - 1);
        return bands[below] + (k - static_cast<double>(below)) * (bands[above] - bands[below]);
    }
};

// A clip and copies of it under known EQs, imported with their tonal profiles: the summary names the Match
// EQ's moves, and they agree with an independent 1/3-octave measure within 1 dB; a Side-only change is
// told as width; with "final" chosen the EQ Final speaks instead.
TEST(AdviceSummary, TheMovesOfTheChosenEqAgreeWithAnIndependentMeasure) {
    using K = Biquad::Kind;
    TempFolder folder;
    const auto import = [&folder](const std::string& name, const std::vector<float>& frames) {
        const std::string wav = folder.File(name + ".wav"), vrn = folder.File(name + ".vrn");
        EXPECT_TRUE(WriteAudio(wav, SF_FORMAT_WAV | SF_FORMAT_PCM_24, 44100, 2, frames));
        const VornRun run = RunVorn(folder, "import --accuracy fast --out " + vrn + " " + wav);
        EXPECT_EQ(ExitStatus(run), 0) << run.err;
        return vrn;
    };
    const std::vector<float> clip = MusicTrack({}, 6);
    const std::string mix = import("mix", clip);
    struct Case {
        KnownEq eq;
        bool width;  // a Side-only change: told as width, the EQ line stays small
    };
    const Case cases[] = {
        {{"brighter", {{K::kHighShelf, 6000, 6, 0.7}}, {{K::kHighShelf, 6000, 6, 0.7}}, 0}, false},
        {{"scooped and bright",
          {{K::kPeak, 400, -5, 1}, {K::kHighShelf, 8000, 4, 0.7}},
          {{K::kPeak, 400, -5, 1}, {K::kHighShelf, 8000, 4, 0.7}},
          0},
         false},
        {{"wider highs", {}, {{K::kHighShelf, 3000, 5, 0.7}}, 0}, true},
    };
    for (const Case& c : cases) {
        const std::vector<float> mastered = ApplyKnownEq(clip, c.eq);
        const std::string reference = import("ref" + std::to_string(&c - cases), mastered);
        const ThirdOctaveTruth truth(clip, mastered);
        LoadedPair loaded(mix, reference);
        const std::vector<std::string> lines = AdviceSummaryLines(loaded.ws);
        const std::string eq = LineOf(lines, "EQ: "), width = LineOf(lines, "Width: ");
        EXPECT_NE(eq.find("(Match EQ, Mid and Side alike, amount 100 %)"), std::string::npos) << eq;
        const std::vector<EqMove> moves = MovesNamed(eq);
        ASSERT_EQ(moves.empty(), c.width) << c.eq.name << ": " << eq;
        double largest = 0;
        std::string figures;  // kept in the test's XML output (--gtest_output=xml)
        for (const EqMove& move : moves) {
            largest = std::max(largest, std::fabs(move.gain));
            const double measured = ThirdOctaveTruth::At(truth.mid, move.frequency);
            EXPECT_NEAR(move.gain, measured, 1) << c.eq.name << ": " << eq;
            figures += FixedText(move.gain, 1) + " dB at " + FixedText(move.frequency, 0) + " Hz, measured " +
                       FixedText(measured, 2) + "; ";
        }
        ::testing::Test::RecordProperty(c.eq.name, figures + width);
        if (!c.width) {
            EXPECT_GE(largest, 3.5) << c.eq.name << ": " << eq;
            EXPECT_EQ(width, "") << c.eq.name;
            continue;
        }
        const std::vector<EqMove> sideMoves = MovesNamed(width);
        ASSERT_FALSE(sideMoves.empty()) << width;
        EXPECT_GE(sideMoves[0].gain, 3.5) << width;
        for (const EqMove& move : sideMoves)
            EXPECT_NEAR(move.gain,
                        ThirdOctaveTruth::At(truth.side, move.frequency) -
                            ThirdOctaveTruth::At(truth.mid, move.frequency),
                        1)
                << width;
        EXPECT_NE(width.find("(wider where raised; Width 100 %)"), std::string::npos) << width;
    }

    // "final" chosen: the EQ Final's moves, no width line.
    const std::string reference = import("ref-final", ApplyKnownEq(clip, cases[0].eq));
    LoadedPair loaded(mix, reference, [](Workspace& ws) { ws.ui.Text(kEqChoiceBox) = "final"; });
    const std::vector<std::string> lines = AdviceSummaryLines(loaded.ws);
    EXPECT_NE(LineOf(lines, "EQ: ").find("(EQ Final, both channels, amount 100 %)"), std::string::npos);
    EXPECT_EQ(LineOf(lines, "Width: "), "");
}

}  // namespace
}  // namespace vorn::testing
