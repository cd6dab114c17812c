// The chart commands of the window: curve toggles, "Render Again" buttons, layout toggles and snapshots.
#include <string>

#include "charts/chart_names.h"
#include "charts/eq_charts.h"
#include "charts/pipeline_steps.h"
#include "charts/refresh_charts.h"
#include "charts/snapshots.h"
#include "core/command_map.h"
#include "core/host.h"
#include "core/program_log.h"
#include "core/workspace.h"
#include "eq/eq_final.h"

namespace vorn {
namespace {

// Draws within the click itself, unlike RefreshLater.
void RefreshNow(Workspace& ws, Host& host) {
    RefreshCharts(ws, host);
    host.Yield();
}

// Only raises a flag and draws nothing here; several clicks before the flag is served ask for one
// redraw, not several.
void RefreshLater(Workspace& ws, Host& host) {
    ws.run.refreshPending = true;
    host.Yield();
}

// The three layout toggles of the EQ Suggestion tab exclude each other when on; all three may be off.
Command LayoutToggle(const char* clicked) {
    // The lambda keeps the bare pointer, so `clicked` must outlive the command map; the string
    // literals passed below do.
    return [clicked](Workspace& ws, Host& host) {
        // Switching a toggle off leaves the other two as they are. The names are compared as
        // std::string, since comparing the pointers would not compare the text.
        if (ws.ui.Checked(clicked))
            for (const char* toggle : {"EQsuggALL", "EQprSuggEQ", "EQprFinalEQ"})
                if (std::string(toggle) != clicked) ws.ui.Value(toggle) = 0;
        RefreshLater(ws, host);
    };
}

// The multiband toggles redraw only while the Q box holds a text.
void MultibandToggle(Workspace& ws, Host& host) {
    if (ws.ui.Text("Qmulti").empty()) {
        RaiseError(ws, "Enter Value");
        return;
    }
    RefreshNow(ws, host);
}

// Redraws the signals canvas alone, clearing it first so that the curve of a toggle just switched
// off does not remain.
void RedrawSignals(Workspace& ws, Host& host) {
    ws.ui.CanvasOf(chart::kSignals).Clear();
    DrawSignals(ws, host);
    host.Yield();
}

// Goes through CalcPluginPreset rather than a drawing call, so the preset is worked out again on
// each toggle click.
void RedrawGraphicEq(Workspace& ws, Host& host) {
    ws.ui.CanvasOf(chart::kGraphicEq).Clear();
    CalcPluginPreset(ws, host);
    host.Yield();
}

}  // namespace

// Binds each control event to its handler by name. A name here has to match the control's event
// exactly, and the toggle names also have to match those set up in InitChartsControls.
void RegisterChartsCommands(CommandMap& map) {
    for (const char* name : {"LeftCheck1_Click", "RightCheck1_Click", "LeftCheck2_Click", "RightCheck2_Click",
                             "ProfileCheck_Click", "ComRenderSpect_Click"})
        map.Add(name, RefreshNow);
    // These curve toggles and the layout toggles below take the deferred path, while the spectrum
    // toggles above redraw at once.
    for (const char* name : {"EQsuggLeft_Click", "EQsuggRight_Click", "EQsuggMono_Click"})
        map.Add(name, RefreshLater);
    map.Add("EQsuggALL_Click", LayoutToggle("EQsuggALL"));
    map.Add("EQprSuggEQ_Click", LayoutToggle("EQprSuggEQ"));
    map.Add("EQprFinalEQ_Click", LayoutToggle("EQprFinalEQ"));
    // An empty Q box is passed over silently here, whereas the multiband button below raises an
    // error for its own box.
    map.Add("RenderEQagain_Click", [](Workspace& ws, Host& host) {
        if (!ws.ui.Text("QFinal").empty()) {
            CalcEqFinal(ws, host);
            RefreshCharts(ws, host);
        }
        host.Yield();
    });
    map.Add("ComRenderAgainMulti_Click", [](Workspace& ws, Host& host) {
        if (ws.ui.Text("Qmulti").empty()) {
            RaiseError(ws, "Enter Value");
            return;
        }
        // The final EQ is calculated before the refresh, so the charts draw the new values and not
        // the previous ones.
        CalcEqFinal(ws, host);
        RefreshNow(ws, host);
    });
    map.Add("MultiLeft_Click", MultibandToggle);
    map.Add("Multiright_Click", MultibandToggle);
    for (const char* name : {"SignalSource_Click", "SignalReference_Click", "SignalRMS_Click"})
        map.Add(name, RedrawSignals);
    map.Add("PluginBandsLabel_Click", [](Workspace& ws, Host& host) {
        DrawEqPresetReal(ws, host);
        host.Yield();
    });
    for (const char* name : {"PluginShowMono_Click", "PluginShowStereo_Click", "PluginShowStereo1_Click"})
        map.Add(name, RedrawGraphicEq);
    // Each lambda holds a reference to its table entry, so the table behind SnapshotCommands has
    // to live as long as the map.
    for (const SnapshotCommand& command : SnapshotCommands())
        map.Add(std::string("Snapshot|") + command.menuCaption,
                [&command](Workspace& ws, Host& host) { SaveChartSnapshot(ws, host, command); });
    // Picks the entry by position: inserting or reordering entries ahead of the fourth changes
    // which snapshot this button saves.
    map.Add("SaveAsBmp1_Click",
            [](Workspace& ws, Host& host) { SaveChartSnapshot(ws, host, SnapshotCommands()[3]); });
}

}  // namespace vorn
