// Legends name only what a chart draws: each colour entry stands for strokes of that colour in the
// chart's display list.
#include "charts/chart_legends.h"

#include <gtest/gtest.h>

#include "chart_fixture.h"

namespace vorn::testing {
namespace {

std::vector<std::string> TextsOf(const std::vector<LegendEntry>& legend) {
    std::vector<std::string> texts;
    for (const LegendEntry& entry : legend) texts.push_back(entry.text);
    return texts;
}

TEST(ChartLegends, NameTheCurvesEachChartDraws) {
    ChartFixture f;
    f.LoadSource();
    f.FillSpectrum(kSource, -20, -30);
    f.ws.ui.Text("Chart7label") = "EQ Final : Loaded";
    f.FillSpectrum(kEQF, 2, -1);
    RefreshCharts(f.ws, f.host);
    // Only the source is loaded: no reference entries on the spectrum chart.
    EXPECT_EQ(TextsOf(ChartLegend(f.ws, "PicDSP")),
              (std::vector<std::string>{"Source left", "Source right"}));
    // The EQ Final with the default channels: left and right; the black grid is no mono curve.
    EXPECT_EQ(TextsOf(ChartLegend(f.ws, "PicEQ2")), (std::vector<std::string>{"Left", "Right"}));
    f.ws.ui.Value("EQsuggLeft") = 0;
    f.ws.ui.Value("EQsuggRight") = 0;
    f.ws.ui.Value("EQsuggMono") = 1;
    RefreshCharts(f.ws, f.host);
    EXPECT_EQ(TextsOf(ChartLegend(f.ws, "PicEQ2")), (std::vector<std::string>{"Mono (mean of left and right)"}));
    // The band frames of the multiband chart are named with the crossovers in their boxes.
    EXPECT_EQ(TextsOf(ChartLegend(f.ws, "PicEQ3")),
              (std::vector<std::string>{"Band 1: to 120 Hz", "Band 2: 120 - 2000 Hz",
                                        "Band 3: 2000 - 10000 Hz", "Band 4: from 10000 Hz"}));
    // A colour in the legend is the colour of the strokes.
    const std::vector<LegendEntry> spectrum = ChartLegend(f.ws, "PicDSP");
    EXPECT_FALSE(OpsOf(f.CanvasOf("PicDSP"), DrawOp::Kind::kLine, spectrum[0].color).empty());
    EXPECT_EQ(spectrum[0].color, kRed);
    EXPECT_TRUE(ChartLegend(f.ws, "NoSuchChart").empty());
}

}  // namespace
}  // namespace vorn::testing
