/*
 * Builds the multiband page from top to bottom: a title line, the chart, the band grid, the
 * dynamics grid and one row of settings. The constructor asks the ViewBinder for its widgets by
 * name and only arranges and styles them; no signal is connected here. The small value boxes go
 * through one helper, so they share width, alignment and colour.
 */
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextOption>

#include "dynamics/dynamics_choice.h"
#include "ui/chart_widget.h"
#include "ui/grid_model.h"
#include "ui/layout_helpers.h"
#include "ui/tab_pages.h"
#include "ui/view_binder.h"

namespace vorn {
namespace {

// The width is capped, not fixed, so in the crowded settings row a box can shrink below 70 pixels
// but leaves spare width to the info text.
QLineEdit* SettingBox(ViewBinder& view, const std::string& name) {
    QLineEdit* box = view.TextBox(name);
    box->setAlignment(Qt::AlignCenter);
    box->setMaximumWidth(70);
    box->setStyleSheet(QStringLiteral("QLineEdit { background-color: rgb(224, 224, 224); }"));
    return box;
}

}  // namespace

MultibandTab::MultibandTab(ViewBinder& view) {
    // Passing `this` installs the layout on the tab, which then becomes the parent of the widgets
    // placed in it or in its nested rows.
    auto* layout = new QVBoxLayout(this);
    auto* title = new QHBoxLayout;
    title->addWidget(view.Label("Chart9Label"), 1);
    title->addWidget(view.Label("PicEQ3freqlabel"));
    layout->addLayout(title);
    // The chart is the only item here with a stretch factor, so any positive value would give it
    // the spare height.
    layout->addWidget(view.Chart("PicEQ3"), 7695);
    GridWidget* bands = view.Grid("MSFlexGrid4");
    bands->SetFitRows(true);  // every band row in view; the chart takes the rest
    GridWidget* dynamics = view.Grid(kDynamicsGrid);
    dynamics->SetFitRows(true);
    dynamics->setToolTip(
        "Dynamics: the spread of each band's short-term levels (95th minus 10th percentile) in the mix "
        "and the reference, and the compressor setting that maps the one onto the other");
    // The band grid and the dynamics grid one under the other: side by side their columns do not fit
    // a window of 1200 pixels.
    layout->addWidget(bands);
    layout->addWidget(dynamics);

    QPlainTextEdit* info = view.MultiLineBox("InfoTxt");
    info->setMaximumHeight(60);
    // A narrow box wraps its lines between words, never inside one.
    info->setWordWrapMode(QTextOption::WordWrap);
    auto* settings = new QHBoxLayout;
    // The only stretch in this row: the info text widens with the window while the controls stay
    // together on the right.
    settings->addWidget(info, 1);
    settings->addWidget(view.Caption("Q-Factor"));
    settings->addWidget(SettingBox(view, "Qmulti"));
    settings->addWidget(view.Caption("Multiband"));
    for (const char* crossover : {"Multiband1", "Multiband2", "Multiband3"})
        settings->addWidget(SettingBox(view, crossover));
    settings->addWidget(view.Button("ComRenderAgainMulti", "Render Again"));
    settings->addWidget(view.Button("ComLoadMulti1", "Load"));
    settings->addWidget(view.Button("ComSaveMultiband", "Save"));
    QLineEdit* amount = SettingBox(view, kDynamicsAmountBox);
    amount->setToolTip(
        "How much of the advised compression the Dynamics grid and the preview apply (0 to 100 %)");
    settings->addWidget(view.Caption("Dynamics %"));
    settings->addWidget(amount);
    QWidget* apply = view.Toggle(kDynamicsToggle, "Dynamics in the preview");
    apply->setToolTip("Render Preview compresses each band as the Dynamics grid advises, before the limiter");
    settings->addWidget(apply);
    settings->addLayout(Column({view.Toggle("MultiLeft", "Left", QColor(255, 128, 128)),
                                view.Toggle("Multiright", "Right", QColor(128, 128, 255))},
                               false));
    layout->addLayout(settings);
}

}  // namespace vorn
