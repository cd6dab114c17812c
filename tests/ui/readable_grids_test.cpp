// The window at 1280 x 800 as a user sees it: on the Signals, Database, Process and Multiband tabs no
// grid column cuts its heading or a cell short, the loudness goals show all their rows, the listing is
// tall enough to work in, and Up/Down keep the selected row in view. A picture of each tab is written to
// "vorn-readable-grids" in the system's temporary folder, for a look by eye when the test fails.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <filesystem>

#include "batch/batch_runner.h"
#include "core/workspace.h"
#include "eq/comparison_files.h"
#include "support/reference_sets.h"
#include "test_audio.h"
#include "ui/grid_model.h"
#include "window_fixture.h"

namespace vorn {
namespace {

using testing::TempFolder;
using testing::WindowRun;

void ShowTab(WindowRun& run, const QString& caption) {
    testing::SelectTab(run, caption);
    run.window->Tick();
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QTest::qWait(50);
    }
}

// True when `text` drawn in `metrics` is shown whole in a cell `width` pixels wide whose text keeps
// `margin` pixels on each side (what the view elides otherwise).
bool Fits(const QFontMetrics& metrics, const QString& text, int width, int margin) {
    return text.trimmed().isEmpty() || metrics.horizontalAdvance(text) + 2 * margin <= width;
}

// Every heading and every cell of every visible grid of the tab in front is shown whole.
void ExpectNothingElided(WindowRun& run, const QString& tab) {
    int grids = 0;
    for (GridWidget* grid : run.window->Tabs()->currentWidget()->findChildren<GridWidget*>()) {
        if (!grid->isVisible()) continue;
        ++grids;
        const std::string name = grid->objectName().toStdString();
        const Grid& data = run.ws.ui.GridOf(name);
        const int cellMargin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
        const int headerMargin =
            grid->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, grid->horizontalHeader());
        const QFontMetrics cells(grid->font()), heading(grid->horizontalHeader()->font());
        for (int col = 0; col < data.Cols(); ++col) {
            const int width = grid->columnWidth(col);
            const QString head = grid->model()->headerData(col, Qt::Horizontal).toString();
            if (data.fixedRows >= 1) {
                EXPECT_TRUE(Fits(heading, head, width, headerMargin))
                    << tab.toStdString() << " " << name << " heading \"" << head.toStdString() << "\" in "
                    << width;
            }
            for (int row = data.fixedRows >= 1 ? 1 : 0; row < data.Rows(); ++row) {
                const QString text = QString::fromStdString(data.Text(row, col));
                EXPECT_TRUE(Fits(cells, text, width, cellMargin))
                    << tab.toStdString() << " " << name << " (" << row << ", " << col << ") \""
                    << text.toStdString() << "\" in " << width;
            }
        }
        // A grid narrower than its view spends the spare room on its columns.
        int total = 0;
        for (int col = 0; col < data.Cols(); ++col) total += grid->columnWidth(col);
        EXPECT_GE(total, grid->viewport()->width() - 1)
            << tab.toStdString() << " " << name << " leaves room unused";
    }
    EXPECT_GT(grids, 0) << tab.toStdString();
}

void ExpectEveryRowInView(GridWidget* grid, const Grid& data) {
    const std::string name = grid->objectName().toStdString();
    EXPECT_EQ(grid->verticalScrollBar()->maximum(), 0) << name << " scrolls";
    for (int row = 1; row < data.Rows(); ++row)
        EXPECT_LE(grid->rowViewportPosition(row) + grid->rowHeight(row), grid->viewport()->height())
            << name << " row " << row;
}

TEST(ReadableGrids, NoColumnIsCutShortAt1280x800) {
    TempFolder home;
    TempFolder audio;
    const std::filesystem::path pictures = std::filesystem::temp_directory_path() / "vorn-readable-grids";
    std::filesystem::create_directories(pictures);
    auto picture = [&](const QString& tab) {
        return QString::fromStdString((pictures / (tab.toStdString() + ".png")).string());
    };
    WindowRun run(home.Path());
    testing::LoadMixAndMaster(run, audio);
    // A few more analyzer files, so the listing and the album table have rows to show.
    for (int i = 1; i <= 14; ++i)
        testing::WriteComparisonFile(
            run.ws.folders.sources + "Track " + std::to_string(i) + " of the album.vrn",
            testing::FlatAt(-20 - i));
    run.window->resize(1280, 800);
    run.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(run.window.get()));

    for (const QString tab : {"Signals", "Process", "Multiband"}) {
        ShowTab(run, tab);
        run.window->grab().save(picture(tab));
        ExpectNothingElided(run, tab);
    }
    ShowTab(run, "Signals");
    ExpectEveryRowInView(run.Find<GridWidget>("LoudnessTargets"), run.ws.ui.GridOf("LoudnessTargets"));
    ExpectEveryRowInView(run.Find<GridWidget>("LoudnessGrid"), run.ws.ui.GridOf("LoudnessGrid"));

    ShowTab(run, "Database");
    run.Click("SourceCheck");
    run.window->Tick();
    run.Click("MarkAll1");
    run.Click("AlbumTable1");
    ShowTab(run, "Database");
    run.window->grab().save(picture("Database"));
    ASSERT_GT(run.ws.ui.GridOf("AlbumGrid").Rows(), 2);
    ExpectNothingElided(run, "Database");
    auto* listing = run.Find<GridWidget>("MSFlexGrid2");
    EXPECT_GE(listing->viewport()->height() / GridWidget::kRowHeight, 8)
        << "the listing is too low to work in";

    // Down to the last file: the selected row stays in view.
    for (int i = 0; i < 20; ++i) run.Click("BtachDown");
    run.window->Tick();
    QApplication::processEvents();
    const int selected = run.ws.ui.GridOf("MSFlexGrid2").row;
    EXPECT_GT(selected, 10);
    const int top = listing->rowViewportPosition(selected);
    EXPECT_GE(top, 0) << "row " << selected;
    EXPECT_LE(top + listing->rowHeight(selected), listing->viewport()->height()) << "row " << selected;
}

}  // namespace
}  // namespace vorn
