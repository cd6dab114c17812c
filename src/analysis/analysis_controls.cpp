// The analysis subsystem's window controls, commands and start-up steps.

#include "analysis/import_commands.h"
#include "analysis/import_conversion.h"
#include "analysis/spectrum.h"
#include "charts/pipeline_steps.h"
#include "core/command_map.h"
#include "core/control_defaults.h"
#include "core/host.h"
#include "core/startup_steps.h"
#include "core/workspace.h"

namespace vorn {
namespace {

// InitAnalysisControls and ResetImportCounters both walk this list, so a counter added here is
// zeroed at start-up and again at each reset.
constexpr const char* kImportCounters[] = {"maxdatalvalues", "maxdatachunks", "AVEChunkdivider",
                                           "txtDataCount"};

}  // namespace

void InitAnalysisControls(Workspace& ws) {
    Controls& ui = ws.ui;
    ui.Text("Command1aaaddded") = "Import Audio ";
    for (const char* label : {"lblFILELENGTH", "lblCH", "lblBITS", "lblSR"}) ui.Text(label) = "";
    for (const char* counter : kImportCounters) ui.Text(counter) = "0";
    for (const char* box : {"txtLdB", "txtRdB", "txtBBLdB", "txtBBRdB"}) ui.Text(box) = "";
}

void RegisterAnalysisCommands(CommandMap& map) {
    // The button refreshes the listing after the import, even when the dialog was cancelled,
    // because ImportFromDialog reports no result. The menu entry below runs the import alone.
    map.Add("Command1aaaddded_Click", [](Workspace& ws, Host& host) {
        ImportFromDialog(ws, host);
        RefreshListingForActiveMode(ws, host);
    });
    map.Add("File|Import Audio File", ImportFromDialog);
    map.Add("ConvertAudio_Click", ConvertAudioClicked);
    map.Add("MSFlexGrid1_Click", [](Workspace& ws, Host& host) {
        ShowBufferProperties(ws, host);
        // The yield comes after the table is filled, so the host gets its turn with the new
        // contents in place.
        host.Yield();
    });
    map.Add("MSFlexGrid3_Click", [](Workspace& ws, Host& host) {
        ShowBufferData(ws, host);
        host.Yield();
    });
}

void PrepareSpectrumAtStartUp(Workspace& ws, Host& host) {
    PrepareSpectrum(ws, host);
}

// The boxes hold text while analysedChunks is the number the chunk status counts from, so both go
// back together. The next status then shows chunk 1, as it adds 1 to the finished count.
void ResetImportCounters(Workspace& ws, Host&) {
    for (const char* counter : kImportCounters) ws.ui.Text(counter) = "0";
    ws.analysis.analysedChunks = 0;
}

}  // namespace vorn
