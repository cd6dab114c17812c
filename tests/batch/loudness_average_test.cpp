// The loudness figures an average carries: the power mean of the integrated loudness, the mean range and
// the highest peaks of its members.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "batch/loudness_average.h"
#include "dynamics/loudness_advice.h"
#include "support/reference_sets.h"
#include "support/temp_folder.h"

namespace vorn::testing {
namespace {

StandardLoudness Member(double integrated, double range, double truePeak, double samplePeak) {
    StandardLoudness f;
    f.measured = true;
    f.integrated = integrated;
    f.range = range;
    f.maxMomentary = integrated + 4;
    f.maxShortTerm = integrated + 2;
    f.samplePeak = f.samplePeakLeft = samplePeak;
    f.samplePeakRight = samplePeak - 1;
    f.truePeak = f.truePeakLeft = truePeak;
    f.truePeakRight = truePeak - 0.5;
    return f;
}

TEST(LoudnessAverage, PowerMeanOfLoudnessMeanRangeAndHighestPeaks) {
    struct Case {
        double weightA, weightB;
        double integrated, range;
    };
    // Members at -10 LUFS (range 4, true peak -0.2) and -20 LUFS (range 10, true peak -3).
    for (const Case& c : {Case{1, 1, 10 * std::log10((0.1 + 0.01) / 2), 7},
                          Case{3, 1, 10 * std::log10((0.3 + 0.01) / 4), 5.5},
                          Case{1, 0, -10, 4}}) {  // a weight of 0 adds nothing
        LoudnessAverage average;
        average.Add(Member(-10, 4, -0.2, -0.9), c.weightA);
        average.Add(Member(-20, 10, -3, -4), c.weightB);
        const StandardLoudness result = average.Result();
        ASSERT_TRUE(result.measured);
        EXPECT_NEAR(*result.integrated, c.integrated, 1e-9) << c.weightA << ":" << c.weightB;
        EXPECT_NEAR(*result.range, c.range, 1e-9);
        EXPECT_EQ(*result.truePeak, -0.2);
        EXPECT_EQ(*result.truePeakRight, -0.7);
        EXPECT_EQ(*result.samplePeakLeft, -0.9);
        EXPECT_EQ(*result.maxMomentary, -6);
        EXPECT_EQ(*result.maxShortTerm, -8);
    }
    // -10 and -20 LUFS of equal weight: -12.6 LUFS, not the -15 of a mean of the texts.
    LoudnessAverage pair;
    pair.Add(Member(-10, 4, -1, -1), 1);
    pair.Add(Member(-20, 10, -1, -1), 1);
    EXPECT_EQ(LoudnessText(pair.Result().integrated), "-12.60");
}

TEST(LoudnessAverage, MembersWithoutFiguresAddNothing) {
    LoudnessAverage none;
    none.Add(StandardLoudness{}, 1);
    EXPECT_FALSE(none.Result().measured);
    EXPECT_EQ(none.Members(), 0);

    LoudnessAverage some;
    some.Add(StandardLoudness{}, 5);  // an older file without a loudness block
    StandardLoudness silent;          // measured, but too quiet for a loudness or range
    silent.measured = true;
    silent.truePeak = -60;
    some.Add(silent, 1);
    EXPECT_FALSE(some.Result().integrated.has_value());
    some.Add(Member(-14, 6, -1, -1.5), 2);
    const StandardLoudness result = some.Result();
    EXPECT_EQ(some.Members(), 2);
    EXPECT_NEAR(*result.integrated, -14, 1e-9);
    EXPECT_NEAR(*result.range, 6, 1e-9);
    EXPECT_EQ(*result.truePeak, -1);
}

TEST(LoudnessAverage, AnAveragedReferenceSetGivesALoudnessGoal) {
    TempFolder folder;
    const std::string a = WriteComparisonFile(folder.File("@a.vrn"), FlatAt(-25), Member(-9, 5, -0.3, -0.5));
    const std::string b = WriteComparisonFile(folder.File("@b.vrn"), FlatAt(-27), Member(-11, 7, -1.1, -1.4));
    const std::string old = WriteComparisonFile(folder.File("@old.vrn"), FlatAt(-26));  // no block
    const std::string mix =
        WriteComparisonFile(folder.File("mix.vrn"), FlatAt(-30), Member(-16, 8, -4, -4.2));
    Workspace batch;
    FakeHost host;
    AverageInto(batch, host, AverageKind::kReference, {a, b, old}, folder.File("@set.vrn"), {1, 3, 1});
    ASSERT_TRUE(batch.run.errorsRaised.empty());
    const std::string saved = folder.Read("@set.vrn");
    // 10 log10((10^-0.9 + 3 x 10^-1.1) / 4) = -10.41; the range (5 + 3 x 7) / 4 = 6.5; the highest peaks.
    EXPECT_NE(
        saved.find("END!\r\nLOUDNESS!\r\n-10.41\r\n6.50\r\n-5.00\r\n-7.00\r\n-0.50\r\n-0.50\r\n-1.50\r\n"
                   "-0.30\r\n-0.30\r\n-0.80\r\nEND!\r\n"),
        std::string::npos)
        << saved.substr(saved.size() - 200);

    LoadedPair pair(mix, folder.File("@set.vrn"));
    const LoudnessAdvice advice = CalcLoudnessAdvice(LoadedLoudness(pair.ws));
    EXPECT_EQ(advice.reference.label, "Reference -10.41 LUFS");
    ASSERT_TRUE(advice.reference.gain.has_value());
    EXPECT_NEAR(*advice.reference.gain, 5.59, 1e-9);
    const Grid& figures = pair.ws.ui.GridOf("LoudnessGrid");
    EXPECT_EQ(figures.Text(2, 1), "-10.41");
    EXPECT_EQ(figures.Text(2, 6), "-0.30");
}

}  // namespace
}  // namespace vorn::testing
