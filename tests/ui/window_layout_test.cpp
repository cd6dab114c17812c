// The window with music loaded at the two sizes users drive it at (1280 x 800 and 1200 x 760): every chart
// that has curves shows its legend (the report's), and the named columns of the Signals and Multiband
// grids are in view, not behind a scroll bar. Pictures of the tabs go to "vorn-window-layout" in the
// system's temporary folder, for a look by eye when the test fails.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <string>

#include "charts/chart_legends.h"
#include "core/workspace.h"
#include "test_audio.h"
#include "ui/chart_widget.h"
#include "ui/grid_model.h"
#include "window_fixture.h"

namespace vorn {
namespace {

using testing::TempFolder;
using testing::WindowRun;

void ShowTab(WindowRun& run, const QString& caption) {
    testing::SelectTab(run, caption);
    run.window->Tick();
    for (int i = 0; i < 4; ++i) {
        QApplication::processEvents();
        QTest::qWait(50);
    }
    run.window->RedrawResizedCharts();
    run.window->Tick();
    run.window->grab();  // paints every chart at its size now
}

// Every visible chart of the tab in front with curves shows the legend the report prints for it.
void ExpectLegends(WindowRun& run, const std::string& where) {
    for (ChartWidget* chart : run.window->Tabs()->currentWidget()->findChildren<ChartWidget*>()) {
        if (!chart->isVisible()) continue;
        QStringList expected;
        for (const LegendEntry& entry : ChartLegend(run.ws, chart->Name()))
            expected << QString::fromStdString(entry.text);
        EXPECT_EQ(chart->PaintedLegend(), expected) << where << " " << chart->Name();
        if (!expected.isEmpty()) {
            EXPECT_GT(chart->LegendRect().height(), 0) << where << " " << chart->Name();
        }
    }
}

// The column headed `heading` of the grid lies whole inside the grid's view, with no scroll bar across.
void ExpectColumnInView(WindowRun& run, const std::string& gridName, const QString& heading,
                        const std::string& where) {
    auto* grid = run.Find<GridWidget>(gridName);
    ASSERT_NE(grid, nullptr) << gridName;
    int col = -1;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (grid->model()->headerData(c, Qt::Horizontal).toString().trimmed() == heading) col = c;
    ASSERT_GE(col, 0) << gridName << " has no column " << heading.toStdString();
    const int left = grid->columnViewportPosition(col);
    EXPECT_GE(left, 0) << where << " " << gridName << " " << heading.toStdString();
    EXPECT_LE(left + grid->columnWidth(col), grid->viewport()->width())
        << where << " " << gridName << " " << heading.toStdString();
    EXPECT_FALSE(grid->horizontalScrollBar()->isVisible()) << where << " " << gridName;
}

TEST(WindowLayout, LegendsAndNamedColumnsAtBothSizes) {
    const std::filesystem::path pictures = std::filesystem::temp_directory_path() / "vorn-window-layout";
    std::filesystem::create_directories(pictures);
    for (const QSize size : {QSize(1280, 800), QSize(1200, 760)}) {
        const std::string where = std::to_string(size.width()) + "x" + std::to_string(size.height());
        TempFolder home, audio;
        WindowRun run(home.Path());
        testing::LoadMixAndMaster(run, audio);
        run.window->resize(size);
        run.window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(run.window.get()));
        for (const QString tab : {"Spectrum", "EQ Suggestion", "EQ Preset", "Multiband", "Signals"}) {
            ShowTab(run, tab);
            run.window->grab().save(
                QString::fromStdString((pictures / (where + " " + tab.toStdString() + ".png")).string()));
            ExpectLegends(run, where + " " + tab.toStdString());
        }
        ShowTab(run, "Signals");
        ExpectColumnInView(run, "LoudnessGrid", "PLR dB", where);
        ShowTab(run, "Multiband");
        for (const QString heading : {"Attack ms", "Release ms", "Make-up dB"})
            ExpectColumnInView(run, "DynamicsGrid", heading, where);
    }
}

}  // namespace
}  // namespace vorn
