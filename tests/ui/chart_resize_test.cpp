// Charts that stay true after the window is resized: every chart on the tab in front is drawn again for
// its widget's size soon after a resize or a tab switch, and its curves and frequency grid come from
// that one size.
#include <gtest/gtest.h>

#include <QTabWidget>
#include <QTest>

#include "charts/chart_geometry.h"
#include "core/canvas.h"
#include "core/workspace.h"
#include "test_audio.h"
#include "ui/chart_widget.h"
#include "window_fixture.h"

namespace vorn {
namespace {

using testing::TempFolder;
using testing::WindowRun;

// Lets the window settle without any tick of the one-second timer: the redraw after a resize must not
// wait for it.
void Settle() {
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QTest::qWait(60);
    }
}

double LabelX(const Canvas& canvas, const std::string& label) {
    for (const DrawOp& op : canvas.ops)
        if (op.kind == DrawOp::Kind::kText && op.text == label) return op.x1;
    return -1;
}

// The x of the first pixel whose grid row reaches `row` on a chart of width `width`.
double FirstXReaching(int row, double width) {
    double x = 1;
    while (GridRow(x, width) < row) ++x;
    return x;
}

// The chart as its widget shows it now: drawn for the widget's width (and height, but for the EQ panes,
// whose heights the layout toggles set and which are stretched to their widgets), its grid lines where
// its curve points of the same rows lie.
void ExpectDrawnForItsWidget(WindowRun& run, const std::string& name, const std::string& when) {
    const Canvas& canvas = run.ws.ui.CanvasOf(name);
    auto* widget = run.Find<ChartWidget>(name);
    ASSERT_NE(widget, nullptr) << name;
    ASSERT_TRUE(widget->isVisible()) << name << " " << when;
    EXPECT_EQ(canvas.PixelWidth(), widget->width()) << name << " " << when;
    if (name != "PicEQ1" && name != "PicEQ2") {
        EXPECT_EQ(canvas.PixelHeight(), widget->height() - widget->LegendRect().height())
            << name << " " << when;
    }
    for (const auto& [label, row] : {std::pair<std::string, int>{"100", 359}, {"1k", 638}, {"10k", 917}}) {
        const double x = LabelX(canvas, label);
        EXPECT_EQ(x, FirstXReaching(row, canvas.width)) << name << " " << label << " " << when;
        EXPECT_NEAR(x, RowX(row, canvas.width), 1.0) << name << " " << label << " " << when;
    }
}

TEST(ChartResize, CurvesAndGridFollowEveryResizeAndTabSwitch) {
    TempFolder home;
    TempFolder audio;
    WindowRun run(home.Path());
    testing::LoadMixAndMaster(run, audio);
    run.window->resize(1280, 800);
    run.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(run.window.get()));
    testing::SelectTab(run, "Multiband");
    Settle();
    ExpectDrawnForItsWidget(run, "PicEQ3", "at 1280");
    // Resized on the Spectrum tab; the Multiband chart, hidden then, is drawn for its new width as soon
    // as it shows, without waiting for the timer.
    testing::SelectTab(run, "Spectrum");
    Settle();
    run.window->resize(1200, 760);
    Settle();
    ExpectDrawnForItsWidget(run, "PicDSP", "at 1200 on its own tab");
    ExpectDrawnForItsWidget(run, "PicEQ", "at 1200 on its own tab");
    testing::SelectTab(run, "Multiband");
    Settle();
    ExpectDrawnForItsWidget(run, "PicEQ3", "after 1280 -> 1200 and a tab switch");
    // The 120 Hz band frame lies between the 100 Hz and the 250 Hz lines of the same chart.
    const Canvas& multiband = run.ws.ui.CanvasOf("PicEQ3");
    double frame = -1;
    for (const DrawOp& op : multiband.ops)
        if (op.kind == DrawOp::Kind::kLine && op.color == MakeRgb(0, 255, 0)) {
            frame = op.x1;
            break;
        }
    EXPECT_GT(frame, LabelX(multiband, "100"));
    EXPECT_LT(frame, LabelX(multiband, "250"));
    // "Render Again" draws with the same geometry.
    run.Click("ComRenderAgainMulti");
    Settle();
    ExpectDrawnForItsWidget(run, "PicEQ3", "after Render Again");
    // Back to 1280 on the EQ Suggestion tab: both panes follow.
    run.window->resize(1280, 800);
    testing::SelectTab(run, "EQ Suggestion");
    Settle();
    ExpectDrawnForItsWidget(run, "PicEQ1", "back at 1280");
    ExpectDrawnForItsWidget(run, "PicEQ2", "back at 1280");
}

}  // namespace
}  // namespace vorn
