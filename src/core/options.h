#pragma once
// The Options tab: accuracy toggles (`ChunksFast1`..`ChunksFast4`), chunk detection mode (`AutoSlider`,
// `Autoslider1`, `Slider2`), data offset (`txtBO`), chart scale options (`EQDSPpref`, `EQFinalRef`),
// deviation mode (`AutoDiviation`, `AutoDiviation1`) and the "Program Directory" lists (`Drive3`, `Dir3`,
// `File3`). Toggle handlers run after the view has flipped the toggle's value.

#include <string>

namespace vorn {

struct Workspace;
class Host;

// Step 5 of the timer tick: re-checks the accuracy toggles after a click (ListingMode "CH1".."CH4"), so
// that the four toggles never stay all off for more than a tick.
void AccuracyTimerCheck(Workspace& ws, Host& host);

// A click on accuracy toggle `index` (1..4): ListingMode "CH<index>", the other three unchecked, base step
// 100, 10, 3 or 1.
void AccuracyToggleClicked(Workspace& ws, int index);

// Sets a toggle's value (0 or 1) as the settings file does: when the value changes, the toggle's click
// handler runs as if the user had clicked it.
void SetToggleLikeClick(Workspace& ws, const std::string& toggle, double value);

// The caption of `EQDSPpref` and `EQFinalRef` for their current value.
void UpdateScaleOptionCaption(Workspace& ws, const std::string& toggle);

// The "Program Directory" lists: `Drive3` (the drive, "/" or a mount point), `Dir3` (a folder ending with
// "/") and `File3` (the "*.ini" files of `Dir3`: its text is the folder listed, its grid one column of
// names). Refreshing re-reads the folder.
void RefreshProgramDirectoryLists(Workspace& ws);
// `Drive3` and `Dir3` go to the program folder and its drive, and the lists are refreshed.
void ProgramDirectoryToProgramFolder(Workspace& ws);

// "Default to Program Path" (`ComDefpathOption1`), `Drive3` changed, `Dir3` changed, `File3` clicked.
void RegisterProgramDirectoryCommands(class CommandMap& map);

}  // namespace vorn
