// The spectrum chart's traces of the two tonal profiles: drawn only on request and only for measured
// profiles, both moved by one offset so that the gap between them is the measured difference.
#include <gtest/gtest.h>

#include "analysis/tonal_profile.h"
#include "chart_fixture.h"
#include "charts/chart_legends.h"
#include "charts/chart_names.h"

namespace vorn::testing {
namespace {

TonalProfile FlatProfile(double midDb, double trebleStepDb) {
    TonalProfile profile;
    profile.freqHz = ProfileBandCentres();
    for (auto& channel : profile.powerDb) channel.assign(profile.freqHz.size(), midDb);
    std::vector<double>& mid = profile.powerDb[kProfileMid];
    for (size_t i = 0; i < mid.size(); ++i)
        if (profile.freqHz[i] > 4000) mid[i] += trebleStepDb;
    profile.seconds = 10;
    return profile;
}

struct ProfileChart : ChartFixture {
    ProfileChart() {
        LoadSource();
        LoadReference();
        FillSpectrum(kSource, -30, -30);
        FillSpectrum(kRef, -20, -20);
        ws.profile.source = FlatProfile(-70, 0);
        ws.profile.reference = FlatProfile(-60, -6);
    }
    std::vector<DrawOp> Trace(Rgb color) {
        return OpsOf(CanvasOf(chart::kSpectrum), DrawOp::Kind::kLine, color);
    }
};

TEST(ProfileTraces, OnlyOnRequestAndOnlyForMeasuredProfiles) {
    ProfileChart f;
    RefreshCharts(f.ws, f.host);
    EXPECT_TRUE(f.Trace(chart::kSourceProfileColor).empty());
    EXPECT_TRUE(f.Trace(chart::kReferenceProfileColor).empty());

    f.ws.ui.Value(chart::kProfileToggle) = 1;
    RefreshCharts(f.ws, f.host);
    EXPECT_FALSE(f.Trace(chart::kSourceProfileColor).empty());
    EXPECT_FALSE(f.Trace(chart::kReferenceProfileColor).empty());
    const std::vector<LegendEntry> legend = ChartLegend(f.ws, chart::kSpectrum);
    EXPECT_EQ(legend.size(), 6u);  // the four curves and the two profiles

    // A reference imported before profiles were measured: the source's trace alone, on its own spectrum.
    f.ws.profile.reference = TonalProfile{};
    RefreshCharts(f.ws, f.host);
    EXPECT_FALSE(f.Trace(chart::kSourceProfileColor).empty());
    EXPECT_TRUE(f.Trace(chart::kReferenceProfileColor).empty());
}

TEST(ProfileTraces, GapBetweenTracesIsTheMeasuredDifference) {
    ProfileChart f;
    f.ws.ui.Value(chart::kProfileToggle) = 1;
    RefreshCharts(f.ws, f.host);
    const Canvas& canvas = f.CanvasOf(chart::kSpectrum);
    const double dbPerPixel = f.ws.charts.spectrumScale / canvas.height;
    const std::vector<DrawOp> source = f.Trace(chart::kSourceProfileColor);
    const std::vector<DrawOp> reference = f.Trace(chart::kReferenceProfileColor);
    ASSERT_EQ(source.size(), reference.size());
    int below = 0, above = 0;
    for (size_t i = 0; i < source.size(); ++i) {
        const double hz = f.ws.spectrum.Value(static_cast<int>(i) + 1, kFrequency, kRef);
        const double gapDb = (source[i].y1 - reference[i].y1) * dbPerPixel;
        if (hz > 100 && hz < 3500) {
            EXPECT_NEAR(gapDb, 10, 1e-6) << hz;
            ++below;
        }
        if (hz > 5000 && hz < 16000) {
            EXPECT_NEAR(gapDb, 4, 1e-6) << hz;
            ++above;
        }
    }
    EXPECT_GT(below, 100);
    EXPECT_GT(above, 50);
}

}  // namespace
}  // namespace vorn::testing
