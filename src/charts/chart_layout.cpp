// The first steps of the refresh: the two panes of the EQ Suggestion tab and the clearing of every chart.
#include "charts/chart_names.h"
#include "charts/pipeline_steps.h"
#include "core/workspace.h"

namespace vorn {
namespace {

struct PaneLayout {
    double upperHeight, lowerHeight, lowerTop;  // twips
};

// "EQ Suggestion" alone enlarges the upper pane, "EQ Final" alone the lower one; otherwise equal panes.
PaneLayout LayoutFor(bool suggestionLarge, bool finalLarge) {
    if (suggestionLarge && !finalLarge) return {8055, 1350, 9090};
    if (finalLarge && !suggestionLarge) return {1335, 8070, 2370};
    return {4695, 4695, 5745};
}

void SetHeightTwips(Canvas& canvas, double heightTwips) {
    canvas.layoutHeightTwips = heightTwips;
    canvas.height = heightTwips / 15 * canvas.YUnitsPerPixel();
}

}  // namespace

void LayoutEqPanes(Workspace& ws, Host&) {
    const PaneLayout layout = LayoutFor(ws.ui.Checked("EQprSuggEQ"), ws.ui.Checked("EQprFinalEQ"));
    SetHeightTwips(ws.ui.CanvasOf(chart::kEqSuggestionDisplay), layout.upperHeight);
    Canvas& lower = ws.ui.CanvasOf(chart::kEqFinal);
    SetHeightTwips(lower, layout.lowerHeight);
    lower.layoutTopTwips = layout.lowerTop;
}

void ClearCharts(Workspace& ws, Host&) {
    for (const char* name : {chart::kSpectrum, chart::kEqSuggestion, chart::kEqSuggestionDisplay,
                             chart::kEqFinal, chart::kMultiband, chart::kSignals, chart::kGraphicEq})
        ws.ui.CanvasOf(name).Clear();
}

}  // namespace vorn
