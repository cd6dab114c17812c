// Grids the user can read: every row of the Process tab's result grids in view at 1280 x 800, columns
// as wide as their texts that can be dragged wider, a cell's whole text in its tooltip.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include "core/workspace.h"
#include "test_audio.h"
#include "ui/grid_model.h"
#include "window_fixture.h"

namespace vorn {
namespace {

using testing::TempFolder;
using testing::WindowRun;

void ShowTabAt1280x800(WindowRun& run, const QString& caption) {
    run.window->resize(1280, 800);
    run.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(run.window.get()));
    QTabWidget* tabs = run.window->Tabs();
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == caption) tabs->setCurrentIndex(i);
    run.window->Tick();
    QApplication::processEvents();
    ASSERT_EQ(run.window->size(), QSize(1280, 800));
}

// Whether the whole of `widget` is shown: visible, and inside each of its parents up to the window.
bool WhollyVisible(QWidget* widget) {
    if (!widget->isVisible()) return false;
    QRect area(QPoint(0, 0), widget->size());
    for (QWidget* w = widget; !w->isWindow(); w = w->parentWidget()) {
        area.translate(w->pos());
        if (!QRect(QPoint(0, 0), w->parentWidget()->size()).contains(area)) return false;
    }
    return true;
}

// Every row of `grid` is in the visible part of its view, with the heading row as the header.
void ExpectEveryRowVisible(GridWidget* grid, const Grid& data) {
    const std::string name = grid->objectName().toStdString();
    ASSERT_GT(data.Rows(), 1) << name;
    EXPECT_TRUE(WhollyVisible(grid)) << name;
    EXPECT_TRUE(grid->horizontalHeader()->isVisible()) << name;
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString().toStdString(), data.Text(0, 1)) << name;
    EXPECT_EQ(grid->verticalScrollBar()->maximum(), 0) << name << " scrolls";
    for (int row = 1; row < data.Rows(); ++row) {
        const int top = grid->rowViewportPosition(row);
        EXPECT_GE(top, 0) << name << " row " << row;
        EXPECT_LE(top + grid->rowHeight(row), grid->viewport()->height()) << name << " row " << row;
    }
}

TEST(GridView, EveryResultRowOfTheProcessAndMultibandTabsIsInViewAt1280x800) {
    TempFolder home;
    TempFolder audio;
    WindowRun run(home.Path());
    testing::LoadMixAndMaster(run, audio);
    ShowTabAt1280x800(run, "Process");
    for (const char* name : {"MSFlexGrid10", "MSFlexGrid6", "MSFlexGrid9", "MSFlexGrid11", "LoudnessProcess"})
        ExpectEveryRowVisible(run.Find<GridWidget>(name), run.ws.ui.GridOf(name));
    // The long equalizer lists scroll, but show a good part of their rows.
    for (const char* name : {"MSFlexGrid8", "MSFlexGrid7"}) {
        auto* grid = run.Find<GridWidget>(name);
        EXPECT_TRUE(WhollyVisible(grid)) << name;
        EXPECT_GE(grid->viewport()->height() / GridWidget::kRowHeight, 12) << name;
    }
    ShowTabAt1280x800(run, "Multiband");
    ExpectEveryRowVisible(run.Find<GridWidget>("MSFlexGrid4"), run.ws.ui.GridOf("MSFlexGrid4"));
}

TEST(GridView, ColumnsFitTheirTextsAndKeepWhatTheUserDragged) {
    TempFolder home;
    WindowRun run(home.Path());
    Grid& grid = run.ws.ui.GridOf("MSFlexGrid6");
    grid.Resize(3, 3);
    grid.SetText(0, 1, "Average Compression ");
    grid.SetText(1, 1, "99.8765 dB of a long cell");
    grid.SetText(2, 2, "   ");
    grid.SetColWidth(1, 600);
    grid.SetColWidth(2, 900);
    run.window->Tick();
    auto* view = run.Find<GridWidget>("MSFlexGrid6");
    // The long cell needs more than the grid's 40 pixels: the column takes what its text needs; the
    // column of blanks keeps the grid's width.
    EXPECT_GT(view->TextWidth(1), 40);
    EXPECT_GE(view->columnWidth(1), view->TextWidth(1));
    EXPECT_GE(view->columnWidth(2), 60);
    EXPECT_EQ(view->horizontalHeader()->sectionResizeMode(1), QHeaderView::Interactive);
    EXPECT_EQ(view->model()->index(1, 1).data(Qt::ToolTipRole).toString(), "99.8765 dB of a long cell");
    EXPECT_EQ(view->model()->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(),
              "Average Compression");
    EXPECT_FALSE(view->model()->index(2, 2).data(Qt::ToolTipRole).isValid()) << "a blank cell has none";

    // The user drags column 1: refreshes keep it, a new width from the core replaces it.
    view->horizontalHeader()->resizeSection(1, 250);
    grid.SetText(1, 1, "12.5");
    run.window->Tick();
    EXPECT_EQ(view->columnWidth(1), 250);
    grid.SetColWidth(1, 750);
    run.window->Tick();
    EXPECT_NE(view->columnWidth(1), 250);
    EXPECT_GE(view->columnWidth(1), std::max(50, view->TextWidth(1)));
}

}  // namespace
}  // namespace vorn
