// Start state of the chart canvases, the curve toggles, the "Render Again" buttons and the readout labels.
#include "charts/chart_names.h"
#include "core/control_defaults.h"
#include "core/workspace.h"

namespace vorn {
namespace {

// Layout sizes are in twips, 15 to a pixel; every chart is 14775 twips wide.
constexpr double kTwipsPerPixel = 15;
// At 15 twips to a pixel this makes each canvas 985 pixels wide.
constexpr double kChartWidthTwips = 14775;

// Sizes one canvas from its height in twips and sets its drawing units per pixel for each axis. A
// height of 6735 gives 449 pixels; the casts to int would cut off any fraction.
void SetUpCanvas(Controls& ui, const char* name, double heightTwips, double xUnitsPerPixel,
                 double yUnitsPerPixel) {
    Canvas& canvas = ui.CanvasOf(name);
    canvas.unitsPerPixel = xUnitsPerPixel;
    // The vertical unit is stored only when it differs from the horizontal one; 0 stands for equal
    // units.
    canvas.unitsPerPixelY = yUnitsPerPixel == xUnitsPerPixel ? 0 : yUnitsPerPixel;
    canvas.layoutHeightTwips = heightTwips;
    canvas.SetPixelSize(static_cast<int>(kChartWidthTwips / kTwipsPerPixel),
                        static_cast<int>(heightTwips / kTwipsPerPixel));
    // The background is set ahead of Clear, so that the cleared canvas can start out in it.
    canvas.background = kButtonFace;
    canvas.Clear();
}

void SetToggle(Controls& ui, const char* name, const char* caption, bool on) {
    ui.Text(name) = caption;
    ui.Value(name) = on ? 1 : 0;
}

// Keeps a text that is already there, so running the setup does not overwrite a value filled in
// earlier; a box that exists but is empty gets the default.
void SetTextIfUnset(Controls& ui, const char* name, const char* text) {
    if (!ui.HasText(name) || ui.Text(name).empty()) ui.Text(name) = text;
}

}  // namespace

// Gives the chart controls their start state. Only the boxes set through SetTextIfUnset keep an
// earlier value; the toggles and captions are overwritten on each call.
void InitChartsControls(Workspace& ws) {
    Controls& ui = ws.ui;
    SetUpCanvas(ui, chart::kSpectrum, 6735, 1, 1);
    SetUpCanvas(ui, chart::kEqSuggestion, 2535, 1, 1);
    SetUpCanvas(ui, chart::kEqSuggestionDisplay, 4695, 1, 1);
    SetUpCanvas(ui, chart::kEqFinal, 4695, 1, 1);
    // The one canvas with unequal axes: one unit per pixel across, 15 down. Drawing code has to
    // scale its vertical positions accordingly.
    SetUpCanvas(ui, chart::kMultiband, 7695, 1, kTwipsPerPixel);
    SetUpCanvas(ui, chart::kSignals, 9495, kTwipsPerPixel, kTwipsPerPixel);
    SetUpCanvas(ui, chart::kGraphicEq, 7320, kTwipsPerPixel, kTwipsPerPixel);
    ui.CanvasOf(chart::kEqFinal).layoutTopTwips = 5745;

    SetToggle(ui, "LeftCheck1", "Left", true);
    SetToggle(ui, "RightCheck1", "Right", true);
    SetToggle(ui, "LeftCheck2", "Left", true);
    SetToggle(ui, "RightCheck2", "Right", true);
    SetToggle(ui, chart::kProfileToggle, "Tonal Profiles", false);
    ui.Text("ComRenderSpect") = "Render Again";

    SetToggle(ui, "EQsuggLeft", "Left", true);
    SetToggle(ui, "EQsuggRight", "Right", true);
    SetToggle(ui, "EQsuggMono", "Mono", false);
    // Of the three layout toggles just one starts on, which agrees with the exclusion that
    // LayoutToggle keeps up on later clicks.
    SetToggle(ui, "EQsuggALL", "ALL", true);
    SetToggle(ui, "EQprSuggEQ", "EQ Suggestion", false);
    SetToggle(ui, "EQprFinalEQ", "EQ Final", false);
    ui.Text("RenderEQagain") = "Render Again";
    // The names do not tell the channels apart: PluginShowStereo is the left curve and
    // PluginShowStereo1 the right one.
    SetToggle(ui, "PluginShowMono", "Mono", true);
    SetToggle(ui, "PluginShowStereo", "Left", true);
    SetToggle(ui, "PluginShowStereo1", "Right", true);

    SetToggle(ui, "MultiLeft", "Left", true);
    SetToggle(ui, "Multiright", "Right", true);
    ui.Text("ComRenderAgainMulti") = "Render Again";
    // Must not start empty, because the multiband toggles and their "Render Again" button refuse
    // to draw without a text here.
    SetTextIfUnset(ui, "Qmulti", "20000");
    SetTextIfUnset(ui, "Multiband1", "120");
    SetTextIfUnset(ui, "Multiband2", "2000");
    SetTextIfUnset(ui, "Multiband3", "10000");

    SetToggle(ui, "SignalSource", "Source", true);
    SetToggle(ui, "SignalReference", "Reference", true);
    SetToggle(ui, "SignalRMS", "RMS", true);

    // Each readout starts as "None", so the label holds a text before any position has been read.
    for (const char* readout : {"PicDSPfreqlabel", "PicEQfreqlabel", "PicEQ1freqlabel", "PicEQ2freqlabel",
                                "PicEQ3freqlabel", "PicBDFreqLabel", "PicSigFreqlabel"})
        ui.Text(readout) = "None";
    ui.Text("SaveAsBmp1") = "Save As BMP Picture File";
}

}  // namespace vorn
