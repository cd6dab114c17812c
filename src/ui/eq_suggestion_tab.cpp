/*
 * Builds the EQ suggestion page: two titled charts stacked in one column, with a row of curve,
 * layout and amount controls below. The view binder supplies the controls by name, and a refresh
 * callback registered here keeps the heights of the two charts in the proportion that their
 * canvases ask for. The callback addresses the charts by their position in the column, so the
 * order in which the column is filled matters.
 */
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/workspace.h"
#include "eq/eq_amount.h"
#include "eq/match_eq_choice.h"
#include "exports/eq_export.h"
#include "ui/chart_widget.h"
#include "ui/layout_helpers.h"
#include "ui/tab_pages.h"
#include "ui/view_binder.h"

namespace vorn {

EqSuggestionTab::EqSuggestionTab(ViewBinder& view) {
    auto* layout = new QVBoxLayout(this);
    auto* upperTitle = new QHBoxLayout;
    upperTitle->addWidget(view.Label("Chart8label"), 1);
    upperTitle->addWidget(view.Label("PicEQ1freqlabel"));
    layout->addLayout(upperTitle);
    // Both charts start with a stretch of 1 and so share the height equally until a refresh finds
    // layout heights for them.
    layout->addWidget(view.Chart("PicEQ1"), 1);
    auto* lowerTitle = new QHBoxLayout;
    lowerTitle->addWidget(view.Label("Chart7label"), 1);
    lowerTitle->addWidget(view.Label("PicEQ2freqlabel"));
    // The exports of the EQ in use sit by the EQ Final's title.
    QComboBox* format = view.ChoiceList(kEqExportFormatBox, EqExportFormatNames());
    format->setToolTip(
        "The format of \"Export EQ\": CSV, JSON, GraphicEQ text, parametric filters, "
        "linear- or minimum-phase FIR impulse response");
    lowerTitle->addWidget(format);
    QPushButton* exportEq = view.Button("ExportEQ", "Export EQ");
    exportEq->setToolTip(
        "Save the EQ in use at the amount for another equalizer: the Match EQ (Mid and Side) when \"match\" "
        "is chosen and both files carry a tonal profile, else the EQ Final; CSV, JSON, GraphicEQ, "
        "parametric bands or a FIR filter");
    lowerTitle->addWidget(exportEq);
    layout->addLayout(lowerTitle);
    layout->addWidget(view.Chart("PicEQ2"), 1);
    // The layout toggles give the two panes their heights; the panes follow them in proportion.
    const int upperIndex = layout->indexOf(layout->itemAt(1)->widget());
    // Items 0 and 2 of the column are the title rows, items 1 and 3 the charts. Anything inserted
    // above a chart shifts these positions, and they must then be adapted.
    const int lowerIndex = layout->indexOf(layout->itemAt(3)->widget());
    Workspace& ws = view.ws();
    // The callback holds the layout pointer and a reference to the workspace, so both have to
    // exist for as long as refreshes can arrive.
    view.OnRefresh([layout, upperIndex, lowerIndex, &ws](bool) {
        const double upper = ws.ui.CanvasOf("PicEQ1").layoutHeightTwips;
        const double lower = ws.ui.CanvasOf("PicEQ2").layoutHeightTwips;
        // Without a positive height for both panes there is no proportion to follow, and the
        // present stretches stay.
        if (upper <= 0 || lower <= 0) return;
        // Only the ratio counts: heights of 3000 and 1500 give stretches of 200 and 100, so the
        // upper chart gets two thirds of the shared height. The fraction is cut off.
        const int upperStretch = static_cast<int>(upper / 15), lowerStretch = static_cast<int>(lower / 15);
        // Setting a stretch invalidates the layout, so an unchanged value is not set again on each
        // refresh.
        if (layout->stretch(upperIndex) != upperStretch) layout->setStretch(upperIndex, upperStretch);
        if (layout->stretch(lowerIndex) != lowerStretch) layout->setStretch(lowerIndex, lowerStretch);
    });

    // The toggles for left and right get these colours; Mono is created without one.
    const QColor left(255, 128, 128), right(128, 128, 255);
    QLineEdit* q = view.TextBox("QFinal");
    q->setMaximumWidth(80);
    QLineEdit* deviation = view.TextBox("DFG");
    deviation->setMaximumWidth(80);
    auto* controls = new QHBoxLayout;
    controls->addWidget(
        Frame("Curves", Row({view.Toggle("EQsuggLeft", "Left", left),
                             view.Toggle("EQsuggRight", "Right", right), view.Toggle("EQsuggMono", "Mono")},
                            false)));
    controls->addWidget(
        Frame("Layout", Row({view.Toggle("EQsuggALL", "ALL"), view.Toggle("EQprSuggEQ", "EQ Suggestion"),
                             view.Toggle("EQprFinalEQ", "EQ Final")},
                            false)));
    // The amount, choice and width controls are created here but placed further down, where each
    // joins its caption in one of the two rows of boxes.
    QLineEdit* amount = view.TextBox(kAmountBox);
    amount->setMaximumWidth(60);
    amount->setToolTip(
        "How much of the EQ is applied: of the EQ in use (\"match\" or \"final\") by the exports and the "
        "preview, of the EQ Final by the band gains and presets (-100 to 200 %)");
    QComboBox* choice = view.ChoiceList(kEqChoiceBox, EqChoiceNames());
    choice->setToolTip(
        "The EQ the exports and the preview apply: \"match\", the Match EQ of the two files' measured tonal "
        "profiles (Mid and Side), or \"final\", the EQ Final");
    QLineEdit* width = view.TextBox(kWidthBox);
    width->setMaximumWidth(60);
    width->setToolTip(
        "How much of the Match EQ's Side correction, relative to its Mid, is applied (0 to 200 %): 0 takes "
        "the tone without the width");
    // Two rows of boxes, so that the window keeps 1280 pixels.
    auto* boxes = new QVBoxLayout;
    boxes->addLayout(Row({view.Caption("Smooth Q"), q, view.Caption("Amount %"), amount}));
    boxes->addLayout(Row({view.Caption("EQ"), choice, view.Caption("Width %"), width}));
    controls->addLayout(boxes);
    controls->addWidget(view.Button("RenderEQagain", "Render Again"));
    controls->addWidget(view.Caption("Corrected Diviation"));
    controls->addWidget(deviation);
    QPushButton* outside = view.Toggle("OutsideRange", "Correct only outside the reference range");
    outside->setToolTip(
        "Leave the source alone where it already lies within the spread of the reference "
        "set; correct only where it is outside");
    controls->addWidget(outside);
    // Takes the spare width at the end, so the controls stay packed to the left.
    controls->addStretch(1);
    layout->addLayout(controls);
}

}  // namespace vorn
