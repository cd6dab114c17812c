#include <QLabel>
#include <QLineEdit>

#include "ui/chart_widget.h"
#include "ui/grid_model.h"
#include "ui/layout_helpers.h"
#include "ui/tab_pages.h"
#include "ui/view_binder.h"

namespace vorn {

SignalsTab::SignalsTab(ViewBinder& view) {
    auto* layout = new QVBoxLayout(this);
    auto* title = new QHBoxLayout;
    title->addWidget(view.Label("Signal1label1"), 1);
    title->addWidget(view.Label("PicSigFreqlabel"));
    layout->addLayout(title);
    layout->addWidget(view.Chart("PicSig"), 9495);
    layout->addLayout(Row({view.Toggle("SignalSource", "Source"), view.Toggle("SignalReference", "Reference"),
                           view.Toggle("SignalRMS", "RMS")}));
    // The grids show every row; the chart takes the rest of the height.
    GridWidget* levels = view.Grid("MSFlexGrid5");
    levels->SetFitRows(true);
    layout->addWidget(levels);
    // Loudness by the standard beside the RMS figures: the files' figures, then the goals with the ceiling.
    auto* standard = new QHBoxLayout;
    GridWidget* figures = view.Grid("LoudnessGrid");
    figures->SetFitRows(true);
    // The figures take most of the width, so that their last column (PLR) is in view at 1200 pixels.
    standard->addWidget(figures, 7, Qt::AlignTop);
    auto* goals = new QVBoxLayout;
    QLineEdit* ceiling = view.TextBox("txtCeiling");
    ceiling->setMaximumWidth(70);
    ceiling->setToolTip(
        "The true peak the delivery must stay under (-20 to 0 dBTP); the goals below give the "
        "limiting it asks");
    goals->addLayout(Row({view.Caption("Ceiling dBTP"), ceiling}));
    GridWidget* targets = view.Grid("LoudnessTargets");
    targets->SetFitRows(true);
    goals->addWidget(targets);
    goals->addStretch(1);
    standard->addLayout(goals, 3);
    layout->addLayout(standard);
}

}  // namespace vorn
