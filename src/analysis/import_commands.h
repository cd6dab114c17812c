#pragma once
// The commands that turn one WAV file into one analyzer file of the database.

#include <string>

namespace vorn {

struct Workspace;
class Host;

// "Import Audio " (Quick Start), File > "Import Audio File" and the Database tab's "Analyze Audio File":
// open dialog for a WAV file in the database folder, import, then the save dialog.
void ImportFromDialog(Workspace& ws, Host& host);

// The Database tab's "Analyze (name)": imports `wavPath` (the selected row's file in the listed folder),
// then the save dialog.
void AnalyzeSelectedAudio(Workspace& ws, Host& host, const std::string& wavPath);

// Saving after an import. Both turn NewFileName1 (the WAV path after LoadWavFile) into its base name,
// the file name text the analyzer file stores. With the dialog: a save dialog in the database folder
// proposing base name + ".vrn". Without: saved as base name + ".vrn" in the database folder.
void SaveImportWithDialog(Workspace& ws, Host& host);
void SaveImportWithoutDialog(Workspace& ws, Host& host);

// One WAV file into one analyzer file without any dialog, for batches and the command line: imports
// `wavPath`, finishes the spectrum, dates it, and saves it to `vrnPath` (when empty: base name + ".vrn"
// in the WAV file's own folder). Returns true when the analyzer file was written; a refused file or a
// failed write raises its error and writes nothing. ImportFailed and BusyFlag are 0 afterwards.
bool ImportWavFile(Workspace& ws, Host& host, const std::string& wavPath, const std::string& vrnPath = "");

}  // namespace vorn
