// The advice in a few lines: the largest EQ moves, the loudness gain with its limiting, the stereo
// balance; the same lines in `vorn compare`'s text, the report's first page and the Process tab.
#include "exports/advice_summary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/workspace.h"
#include "dynamics/loudness_figures_standard.h"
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

TEST(AdviceSummary, LinesSayTheMovesTheLoudnessGainItsLimitingAndTheBalance) {
    Pair files(Figures(-16, -2.5), Figures(-9.5, -0.3));
    LoadedPair loaded(files.source, files.reference);
    const std::vector<std::string> lines = AdviceSummaryLines(loaded.ws);
    ASSERT_EQ(lines.size(), 3u);
    // The reference lies 4 dB above everywhere and 6 dB more around 1 kHz.
    EXPECT_EQ(lines[0].rfind("EQ: +", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(" at 1.0 kHz"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("amount 100 %"), std::string::npos) << lines[0];
    // -9.5 - (-16) = 6.5 dB of gain lifts the true peak from -2.5 to +4.0 dBTP: 5.0 dB over the -1 ceiling.
    EXPECT_EQ(
        lines[1],
        "Loudness: raise the source by 6.5 dB to the reference's -9.5 LUFS; its true peak would reach 4.0 "
        "dBTP, so the limiter must take 5.0 dB to keep under -1.0 dBTP");
    EXPECT_EQ(
        lines[2].rfind("Stereo balance: as the reference's, left and right alike (RMS gains: left +", 0), 0u)
        << lines[2];

    // The same lines on the Process tab.
    std::string joined;
    for (const std::string& line : lines) joined += (joined.empty() ? "" : "\n") + line;
    EXPECT_EQ(loaded.ws.ui.Text(kAdviceSummaryLabel), joined);

    // A ceiling the gain stays under asks no limiting; a louder source is lowered.
    Pair quiet(Figures(-12, -6), Figures(-11, -0.3));
    LoadedPair gentle(quiet.source, quiet.reference);
    EXPECT_EQ(
        AdviceSummaryLines(gentle.ws)[1],
        "Loudness: raise the source by 1.0 dB to the reference's -11.0 LUFS; its true peak would reach -5.0 "
        "dBTP, under the -1.0 dBTP ceiling: no limiting needed");
    Pair loud(Figures(-8, -0.1), Figures(-11, -0.3));
    LoadedPair lower(loud.source, loud.reference);
    EXPECT_EQ(AdviceSummaryLines(lower.ws)[1].rfind("Loudness: lower the source by 3.0 dB to", 0), 0u);
}

TEST(AdviceSummary, WithoutFiguresByTheStandardTheTimeLinesGiveTheGain) {
    Pair files({}, {});
    LoadedPair loaded(files.source, files.reference);
    const std::vector<std::string> lines = AdviceSummaryLines(loaded.ws);
    ASSERT_EQ(lines.size(), 3u);
    const Grid& gains = loaded.ws.ui.GridOf("MSFlexGrid9");
    const double rms = Val(gains.Text(1, 1));
    EXPECT_EQ(lines[1],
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
        EXPECT_EQ(AdviceSummaryLines(loaded.ws)[2], c.line);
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
    LoadedPair loaded(files.source, files.reference);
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

}  // namespace
}  // namespace vorn::testing
