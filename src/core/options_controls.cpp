/*
 * Gives the option controls their starting captions and values by writing them directly; no click
 * handler is called, so the accuracy mode and base step in ws.settings are not set here.
 */
#include "core/control_defaults.h"
#include "core/workspace.h"

namespace vorn {

void InitOptionsControls(Workspace& ws) {
    Controls& ui = ws.ui;
    ui.Text("ChunksFast1") = "Fast but Inaccurate";
    ui.Text("ChunksFast2") = "Average ";
    ui.Text("ChunksFast3") = "Good and Slow";
    ui.Text("ChunksFast4") = "Best and Slowest";
    ui.Value("ChunksFast1") = 0;
    ui.Value("ChunksFast2") = 0;
    // Just one accuracy toggle starts checked, the same state AccuracyToggleClicked leaves after a
    // click that switches one on.
    ui.Value("ChunksFast3") = 1;
    ui.Value("ChunksFast4") = 0;
    ui.Text("AutoSlider") = "Automatic Detection of Chunks (Default)";
    ui.Text("Autoslider1") = "Manual Detection of Chunks";
    ui.Value("AutoSlider") = 1;
    ui.Value("Autoslider1") = 0;
    ui.Value("Slider2") = 1;
    ui.Text("txtBO") = "4097";
    ui.Text("EQDSPpref") = "Scale Max 100 dB (Default)";
    ui.Value("EQDSPpref") = 1;
    ui.Text("EQFinalRef") = "Reference dB (Default)";
    ui.Value("EQFinalRef") = 1;
    ui.Text("AutoDiviation") = "Adjust Deviation Source RMS (Default)";
    ui.Text("AutoDiviation1") = "Adjust Deviation Reference RMS";
    ui.Value("AutoDiviation") = 1;
    ui.Value("AutoDiviation1") = 0;
}

}  // namespace vorn
