// The batch controls and commands of the Database tab.
#include "batch/album_table.h"
#include "batch/batch_presets.h"
#include "batch/batch_runner.h"
#include "core/command_map.h"
#include "core/control_defaults.h"
#include "core/host.h"
#include "core/program_log.h"
#include "core/workspace.h"
#include "database/listing.h"

namespace vorn {

void InitBatchControls(Workspace& ws) {
    Controls& ui = ws.ui;
    ui.Text("BatchStart") = "Start Batch";
    ui.Text("PassLabel") = "0";
    ui.Text("Errorscount1") = "0";
    ui.Text("SaveBatchPreset1a1") = "Save Batch Preset";
    ui.Text("LoadUserWavBatch11a1") = "Load Batch Preset";
    ui.Text("AverageWeight1") = "1";
    ui.Text("SetWeight1") = "Set Weight";
    ui.Text("AlbumTable1") = "Album Table";
}

std::string RefusedNameMessage(const std::string& name) {
    return "'" + name + "'  is not a file name of the listed folder: the row is skipped.";
}

void StartBatch(Workspace& ws, Host& host) {
    if (ws.ui.Checked("AudioCheck")) {
        RunAudioBatch(ws, host);
    } else if (ws.ui.Checked("SourceCheck")) {
        RunAverageBatch(ws, host, AverageKind::kSource);
    } else if (ws.ui.Checked("ReferenceCheck")) {
        RunAverageBatch(ws, host, AverageKind::kReference);
    }
    host.Yield();
    // Reading the listing again reads each analyzer file's header ("Loading …"); the status line goes back
    // to the batch's last word, the saved average's file among them.
    const std::string finished = ws.ui.Text("Progress1");
    ListingFolderChanged(ws, host);
    ShowStatus(ws, host, finished);
}

void RegisterBatchCommands(CommandMap& map) {
    map.Add("BatchStart_Click", StartBatch);
    map.Add("SaveBatchPreset1a1_Click", SaveBatchPreset);
    map.Add("LoadUserWavBatch11a1_Click", LoadBatchPreset);
    map.Add("SetWeight1_Click", SetAverageWeight);
    // Return in the Weight box sets the weight as "Set Weight" does.
    map.Add("AverageWeight1_Change", SetAverageWeight);
    map.Add("AlbumTable1_Click", ShowAlbumOfMarkedSources);
}

}  // namespace vorn
