/*
 * Lays out the spectrum page: two title rows, each above its chart, and below them a row with two
 * framed groups of controls. CurveToggles and LevelCorrection each fill a grid and hand it back,
 * and the constructor frames and places them. The controls come from the binder under fixed names,
 * so the page keeps no state and does no calculation of its own.
 */
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/chart_widget.h"
#include "ui/layout_helpers.h"
#include "ui/tab_pages.h"
#include "ui/view_binder.h"

namespace vorn {
namespace {

const QColor kLeftSource(255, 128, 128), kRightSource(128, 128, 255);
const QColor kLeftReference(128, 255, 128), kRightReference(255, 255, 128);

// The grid comes back without a parent, so the caller must put it into a widget or another layout.
QLayout* CurveToggles(ViewBinder& view) {
    auto* toggles = new QGridLayout;
    toggles->addWidget(view.Caption("Source"), 0, 0);
    toggles->addWidget(view.Toggle("LeftCheck1", "Left", kLeftSource), 0, 1);
    toggles->addWidget(view.Toggle("RightCheck1", "Right", kRightSource), 0, 2);
    toggles->addWidget(view.Caption("Reference"), 1, 0);
    toggles->addWidget(view.Toggle("LeftCheck2", "Left", kLeftReference), 1, 1);
    toggles->addWidget(view.Toggle("RightCheck2", "Right", kRightReference), 1, 2);
    QPushButton* profiles = view.Toggle("ProfileCheck", "Tonal Profiles", QColor(150, 0, 90));
    profiles->setToolTip(
        "Draw the Mid of the two files' measured tonal profiles over the spectra "
        "(source purple, reference green)");
    toggles->addWidget(profiles, 2, 0, 1, 3);
    // Column 3 across rows 0 to 2, so the button stands beside all three rows of toggles.
    toggles->addWidget(view.Button("ComRenderSpect", "Render Again"), 0, 3, 3, 1);
    return toggles;
}

QLayout* LevelCorrection(ViewBinder& view) {
    auto* grid = new QGridLayout;
    grid->addWidget(view.Button("RMSsource1", "RMS Source"), 0, 0);
    grid->addWidget(view.Button("RMSref1", "RMS Reference"), 0, 1);
    grid->addWidget(view.Button("CalcSource1a", "Recalc Source"), 1, 0);
    grid->addWidget(view.Button("CalcReference1a", "Recalc Reference"), 1, 1);
    QPushButton* sign = view.Button("Plusmin1", "+/--");
    sign->setToolTip("Turn the sign of the dB value in the box: raise instead of lower, or the other way");
    grid->addWidget(sign, 0, 2);
    grid->addWidget(view.Caption("Calculate dB"), 0, 3);
    QLineEdit* amount = view.TextBox("Addsubstract1");
    amount->setMaximumWidth(80);
    grid->addWidget(amount, 0, 4);
    grid->addWidget(view.Caption("Diviation dB"), 1, 3);
    grid->addWidget(view.Label("DiviationSR1"), 1, 4);
    return grid;
}

}  // namespace

SpectrumTab::SpectrumTab(ViewBinder& view) {
    auto* layout = new QVBoxLayout(this);
    auto* titles = new QHBoxLayout;
    titles->addWidget(view.Label("Chart1Label"), 1);
    titles->addWidget(view.Label("Chart2Label"), 1);
    titles->addWidget(view.Label("PicDSPfreqlabel"));
    layout->addLayout(titles);
    // Only the ratio of the two chart stretches counts: 6735 to 2535 gives this chart about 73% of
    // the height they share, so of 900 pixels some 654 go here and 246 to the lower chart.
    layout->addWidget(view.Chart("PicDSP"), 6735);
    auto* eqTitle = new QHBoxLayout;
    eqTitle->addWidget(view.Label("Chart3label"), 1);
    eqTitle->addWidget(view.Label("PicEQfreqlabel"));
    layout->addLayout(eqTitle);
    layout->addWidget(view.Chart("PicEQ"), 2535);
    auto* controls = new QHBoxLayout;
    controls->addWidget(Frame("Display", CurveToggles(view)));
    controls->addWidget(Frame("Level Correction", LevelCorrection(view)));
    // Keeps the two groups at the left instead of letting them spread over the width.
    controls->addStretch(1);
    layout->addLayout(controls);
}

}  // namespace vorn
