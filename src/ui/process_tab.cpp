#include <QGridLayout>
#include <QLabel>

#include "exports/advice_summary.h"
#include "ui/grid_model.h"
#include "ui/layout_helpers.h"
#include "ui/tab_pages.h"
#include "ui/view_binder.h"

namespace vorn {
namespace {

// A grid of a few rows that shows all of them.
GridWidget* FullGrid(ViewBinder& view, const std::string& name) {
    GridWidget* grid = view.Grid(name);
    grid->SetFitRows(true);
    return grid;
}

}  // namespace

// The two long equalizer lists scroll; every row of the result grids is in view at 1280 x 800: the
// region, multiband and loudness grids with the routing on the right, the effectiveness and the
// standard's loudness under the equalizer lists.
// The advice in short stands above them all.
ProcessTab::ProcessTab(ViewBinder& view) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(4);
    QLabel* summary = view.Label(kAdviceSummaryLabel);
    summary->setFrameShape(QFrame::StyledPanel);
    summary->setWordWrap(true);
    summary->setContentsMargins(4, 2, 4, 2);
    summary->setToolTip(
        QStringLiteral("The advice in short: the largest EQ moves, the loudness gain with the "
                       "limiting it needs, and the stereo balance"));
    outer->addWidget(summary);
    auto* layout = new QGridLayout;
    outer->addLayout(layout, 1);
    layout->setVerticalSpacing(2);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view.Caption("EQ Final - Paramectric Equalizer"), 0, 0);
    layout->addWidget(view.Grid("MSFlexGrid8"), 1, 0);
    layout->addWidget(view.Label("LabelEQpreset", false, "EQ Preset - Graphic Equalizer"), 0, 1);
    layout->addWidget(view.Grid("MSFlexGrid7"), 1, 1);
    layout->addWidget(view.Caption("Effectiveness"), 2, 0, 1, 2);
    layout->addWidget(FullGrid(view, "MSFlexGrid11"), 3, 0, 1, 2);
    layout->addWidget(view.Caption("Loudness by the standard (BS.1770-4, EBU R128)"), 4, 0, 1, 2);
    layout->addWidget(FullGrid(view, "LoudnessProcess"), 5, 0, 1, 2);

    auto* right = new QVBoxLayout;
    right->setSpacing(2);
    right->addWidget(view.Caption("Equalizer Regions Average"));
    right->addWidget(FullGrid(view, "MSFlexGrid10"));
    right->addWidget(view.Caption("Multiband Compression"));
    right->addWidget(FullGrid(view, "MSFlexGrid6"));
    right->addWidget(view.Caption("Loudness, Gain"));
    right->addWidget(FullGrid(view, "MSFlexGrid9"));
    right->addWidget(view.Caption("Routing"));
    QLabel* routing = view.Caption("Equalizer - Multiband Compression - Loudness - Gain ");
    routing->setAlignment(Qt::AlignCenter);
    routing->setFrameShape(QFrame::Box);
    routing->setStyleSheet(
        QStringLiteral("QLabel { background-color: rgb(192, 192, 192); font-size: 12pt; }"));
    right->addWidget(routing);
    right->addStretch(1);
    layout->addLayout(right, 0, 2, 6, 1);
    layout->setRowStretch(1, 1);
    layout->setColumnStretch(0, 3855);
    layout->setColumnStretch(1, 4215);
    layout->setColumnStretch(2, 6495);
}

}  // namespace vorn
