// The equalization's window controls and commands.
#include "charts/refresh_charts.h"
#include "core/command_map.h"
#include "core/control_defaults.h"
#include "core/workspace.h"
#include "eq/eq_amount.h"
#include "eq/eq_final.h"
#include "eq/eq_layouts.h"
#include "eq/eq_suggestion.h"
#include "eq/level_deviation.h"
#include "eq/match_eq_choice.h"
#include "eq/user_eq_commands.h"
#include "exports/eq_export.h"

namespace vorn {

// Start state of the equalization's controls, replacing the texts they held. Both Q texts lie
// within the 0.1 to 20000 that ReadQBox accepts, Qmulti at the upper end, so neither is rewritten
// on first use.
void InitEqControls(Workspace& ws) {
    Controls& ui = ws.ui;
    ui.Text("DiviationSR1") = "0";
    ui.Text("DFG") = "0";
    ui.Text("Addsubstract1") = "0";
    ui.Text("QFinal") = "9";
    ui.Text("Qmulti") = "20000";
    // A range box carries a text and a number; both start at 100 so that they agree.
    ui.Text(kAmountBox) = "100";
    ui.Value(kAmountBox) = 100;
    ui.Text(kEqExportFormatBox) = "csv";
    ui.Text(kEqChoiceBox) = "match";
    ui.Text(kWidthBox) = "100";
    ui.Value(kWidthBox) = 100;
    ui.Text("ExportEQ") = "Export EQ";
    ui.Text("PluginBandsLabel") = "Graphic Equalizer ";
    ui.Text("LabelEQpreset") = "EQ Preset - Graphic Equalizer";
    ui.Text("RMSsource1") = "RMS Source";
    ui.Text("RMSref1") = "RMS Reference";
    ui.Text("CalcSource1a") = "Recalc Source";
    ui.Text("CalcReference1a") = "Recalc Reference";
    ui.Text("Plusmin1") = "+/--";
    ui.Text("ComLoadUserEQ") = "Load User EQ";
    ui.Text("ComCreateUserEQ") = "Create EQ";
    ui.Text("ComUserPluginEQ") = "Load Default EQ";
    ui.Text("ComPlugEditEQ") = "Edit EQ Band";
    ui.Text("OutsideRange") = "Correct only outside the reference range";
    // Captions come from the table that RegisterEqCommands also walks, so one entry there gives a
    // layout button both its caption and its command.
    for (const FixedLayoutButton& button : FixedLayoutButtons()) ui.Text(button.button) = button.caption;
    ui.GridOf("MSFlexGrid7");
    ui.GridOf("MSFlexGrid8");
    Canvas& bands = ui.CanvasOf("PicBD");
    // A canvas that already has a width keeps its size. The default, at 15 units per pixel, is 985
    // by 488 pixels.
    if (bands.width == 0) {
        bands.width = 14775;
        bands.height = 7320;
        bands.unitsPerPixel = 15;
    }
}

void RegisterEqCommands(CommandMap& map) {
    for (const FixedLayoutButton& button : FixedLayoutButtons()) {
        // Copied so that the stored command holds its own layout and no reference into the
        // finished loop.
        const FixedLayout layout = button.layout;
        map.Add(std::string(button.button) + "_Click", [layout](Workspace& ws, Host& host) {
            // Clearing comes first and the refresh last, so the charts are redrawn with the new
            // layout in force.
            ws.ui.CanvasOf("PicBD").Clear();
            SelectEqLayout(ws, host, layout);
            RefreshCharts(ws, host);
        });
    }
    map.Add("RMSsource1_Click", RMSsource1_Click);
    map.Add("RMSref1_Click", RMSref1_Click);
    map.Add("CalcSource1a_Click", CalcSource1a_Click);
    map.Add("CalcReference1a_Click", CalcReference1a_Click);
    map.Add("Plusmin1_Click", Plusmin1_Click);
    map.Add("ComLoadUserEQ_Click", ComLoadUserEQ_Click);
    map.Add("ComCreateUserEQ_Click", ComCreateUserEQ_Click);
    map.Add("ComUserPluginEQ_Click", ComUserPluginEQ_Click);
    map.Add("ComPlugEditEQ_Click", ComPlugEditEQ_Click);
    // Names are built from the same constants as the boxes, so that control and command stay
    // paired. Choice and width share one handler.
    map.Add(std::string(kAmountBox) + "_Change", AmountBoxChanged);
    map.Add(std::string(kEqChoiceBox) + "_Change", MatchBoxesChanged);
    map.Add(std::string(kWidthBox) + "_Change", MatchBoxesChanged);
    map.Add("ExportEQ_Click", ExportEqClicked);
    // The toggle itself is flipped by the view; the suggestion and everything after it follow.
    map.Add("OutsideRange_Click", [](Workspace& ws, Host& host) {
        // Without both source and reference the toggle keeps its new state and nothing is
        // recomputed.
        if (!SourceAndReferenceLoaded(ws)) return;
        // The order follows the data: the suggestion is the input of CalcEqFinal, whose curves the
        // charts then draw.
        RecalcEqSuggestion(ws, host);
        CalcEqFinal(ws, host);
        RefreshCharts(ws, host);
    });
}

}  // namespace vorn
