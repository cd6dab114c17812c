#pragma once
// Saving a chart as a picture: the "Snapshot" menu and the EQ preset tab's button. A file name ending in
// ".png" (any case) gets a PNG picture, every other name a BMP picture.

#include <string>
#include <vector>

#include "core/host.h"

namespace vorn {

struct Workspace;

struct SnapshotCommand {
    const char* menuCaption;   // item of the "Snapshot" menu
    const char* chart;         // canvas saved
    bool needsEqFinal;         // else: needs a source or a reference
    const char* refusal;       // error message when the precondition fails
    const char* status;        // status text
    const char* proposedName;  // file name proposed in the save dialog
};

// The six snapshot commands, in menu order.
const std::vector<SnapshotCommand>& SnapshotCommands();

// Runs one snapshot: precondition, status, save dialog in the Source listing folder, then the picture.
void SaveChartSnapshot(Workspace& ws, Host& host, const SnapshotCommand& command);

// The canvas of a chart named on the command line (spectrum, eqsuggestion, eqfinal, eqpreset, multiband,
// signals); nullptr for another name.
const char* SnapshotChartNamed(const std::string& name);

// PNG for a path ending in ".png" in any case, else BMP.
PictureFormat PictureFormatOf(const std::string& path);

// Saves `chart` to `path` without a dialog (the command line's --snapshot); false with `error` on failure.
bool SaveChartPicture(Workspace& ws, Host& host, const std::string& chart, const std::string& path,
                      std::string* error);

}  // namespace vorn
