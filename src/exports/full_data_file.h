#pragma once
// The full data file (".vfd", magic "VORN DATA FILE 1.0"): a whole comparison in one text file: the
// metadata boxes, the status captions, the descriptive names, the Buffer..Preset columns of the spectrum
// table (rows 1..1001), the signals table (rows 1..1001) and the current graphic EQ layout with its band
// gains. Loading it restores that state and recomputes the derived results.

#include <string>

namespace vorn {

struct Workspace;
class Host;

// The file content for the current workspace.
std::string FullDataFileContent(Workspace& ws, Host& host);

// Reads the fields of `path` into the workspace (errors through the error protocol) without recomputing
// anything. False when the file was refused before anything changed (unreadable or empty).
bool ReadFullDataFields(Workspace& ws, Host& host, const std::string& path);

// Reads `path` into the workspace (errors through the error protocol), then recomputes the suggestion,
// the EQ Final and the charts. An empty file is refused before anything changes.
void ReadFullDataFile(Workspace& ws, Host& host, const std::string& path);

// "Save Full Data" / "Load Full Data": the same through the file dialog.
void SaveFullData(Workspace& ws, Host& host);
void LoadFullData(Workspace& ws, Host& host);

}  // namespace vorn
