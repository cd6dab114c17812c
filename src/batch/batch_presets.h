#pragma once
// Batch presets: the whole listing grid with its batch marks, saved to and loaded from a text file. One
// kind per listing mode: Audio ".vub" ("VORN BATCH FILE 1.0"), Source ".vdb" and Reference ".vrb" (both
// "VORN DB FILE 1.0"). Lines: the magic, the column count C, the row count R (both counting the fixed
// column and row), then the C x R cell texts column by column.

#include <string>

namespace vorn {

struct Workspace;
class Host;

// The preset text of the listing grid as it stands.
std::string BatchPresetText(Workspace& ws);

// `SaveBatchPreset1a1` and `LoadUserWavBatch11a1` for the active listing mode.
void SaveBatchPreset(Workspace& ws, Host& host);
void LoadBatchPreset(Workspace& ws, Host& host);

// Loads the preset at `path` into the listing grid for the active mode (the file checks and the grid
// fill of LoadBatchPreset, without the dialog).
void LoadBatchPresetFile(Workspace& ws, Host& host, const std::string& path);

}  // namespace vorn
