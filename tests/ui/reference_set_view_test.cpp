// The reference-set controls in the window: the outside-range toggle of the EQ Suggestion tab and the
// weight and album commands of the Database tab reach the core and show what it made.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "eq/comparison_files.h"
#include "eq/comparison_fixture.h"
#include "support/reference_sets.h"
#include "ui/grid_model.h"
#include "window_fixture.h"

namespace vorn {
namespace {

using namespace vorn::testing;

// A shaped spectrum `offset` dB from the middle, with an 8 dB shelf above row 600 when `shelf` is set.
AnalyzerContent ShapedAt(double offset, bool shelf = false) {
    return AnalyzerContent{[=](int row, int ch) {
        return RoundToDecimals(Shaped(row, ch, offset) + (shelf && row > 600 ? 8 : 0), 2);
    }};
}

TEST(ReferenceSetView, TheToggleKeepsOnlyWhatLeavesTheRangeAndTheAlbumGridFills) {
    TempFolder home;
    WindowRun run(home.Path());
    const std::string references = run.ws.folders.references, sources = run.ws.folders.sources;
    {
        Workspace scratch;
        FakeHost quiet;
        AverageInto(scratch, quiet, AverageKind::kReference,
                    {WriteComparisonFile(references + "@low.vrn", ShapedAt(-6)),
                     WriteComparisonFile(references + "@high.vrn", ShapedAt(0))},
                    references + "@set.vrn");
    }
    const std::string mix = WriteComparisonFile(sources + "mix.vrn", ShapedAt(-3, true));
    WriteComparisonFile(sources + "second.vrn", ShapedAt(-4));
    run.ws.ui.Value("AutoDiviation") = 0;
    run.host.AnswerDialog(mix);
    ASSERT_TRUE(run.window->RunCommand("File|Load Source"));
    run.host.AnswerDialog(references + "@set.vrn");
    ASSERT_TRUE(run.window->RunCommand("File|Load Reference"));
    EXPECT_NEAR(run.ws.spectrum.Value(800, kLeft, kEQS), -8, 0.02);

    run.Click("OutsideRange");
    EXPECT_TRUE(run.Find<QAbstractButton>("OutsideRange")->isChecked());
    EXPECT_EQ(run.ws.spectrum.Value(300, kLeft, kEQS), 0);
    EXPECT_NEAR(run.ws.spectrum.Value(800, kLeft, kEQS), -5, 0.02);

    run.Click("SourceCheck");
    run.window->Tick();
    ASSERT_TRUE(run.Find<QAbstractButton>("SourceCheck")->isChecked());
    run.Click("MarkAll1");
    run.Click("AlbumTable1");
    EXPECT_TRUE(run.ws.run.errorsRaised.empty()) << run.ws.run.errorMessage;
    run.window->Tick();
    auto* album = run.Find<GridWidget>("AlbumGrid");
    ASSERT_NE(album, nullptr);
    const Grid& data = run.ws.ui.GridOf("AlbumGrid");
    ASSERT_EQ(data.Rows(), 2 + 4);
    EXPECT_EQ(album->model()->rowCount(), data.Rows());
    EXPECT_EQ(album->model()->index(1, 4).data().toString().toStdString(), data.Text(1, 4));
    EXPECT_EQ(run.Find<QLabel>("AlbumLabel")->text().toStdString(),
              "Album against Reference : " + references + "@set.vrn");

    // A weight for the selected row, typed into the box.
    auto* weight = run.Find<QLineEdit>("AverageWeight1");
    weight->clear();
    QTest::keyClicks(weight, "2");
    run.Click("SetWeight1");
    run.window->Tick();
    EXPECT_EQ(run.Find<QLabel>("WeightsLabel")->text().toStdString(),
              "Weights: " + run.ws.ui.GridOf("MSFlexGrid2").Text(run.ws.database.sourceRow, 1) + "=2");
}

}  // namespace
}  // namespace vorn
