#pragma once
// The audio files behind the loaded source and reference. An analyzer file records the full path of the
// audio it was imported from, and names it by the file name text it was saved with (the audio file's
// base name). The recorded path is taken when the file is there; else the audio is looked for under the
// name with each audio extension in the audio, source and reference folders and beside the last rendered
// mix. A file found nowhere is asked for once per name (a refused question is remembered too).

#include <string>
#include <vector>

#include "playback/play_gains.h"

namespace vorn {

struct Workspace;
class Host;

// What the player's slots take from the workspace; an empty path for a slot that has no file.
struct WorkspaceSlots {
    std::string mixName, referenceName;  // the analyzer files' file name texts, "" when not loaded
    std::string mix, preview, reference;
    SlotLevel mixLevel, referenceLevel;  // from the loudness blocks of the loaded files
    // The audio files of the loaded reference's members when it is an average (a reference set): each as
    // recorded when it is there, else found by its name in the folders, else as recorded (the slot then
    // says it cannot be read). A set leaves `reference` and `referenceName` empty.
    std::vector<std::string> referenceMembers;
};

// The audio file named `nameText` in one of `folders` (each ending in "/"), "" when none is there.
std::string FindAudioFile(const std::string& nameText, const std::vector<std::string>& folders);

// The slots' files as far as they are known without asking.
WorkspaceSlots SlotsOfWorkspace(const Workspace& ws);

// The audio file of `nameText`: found, located before, or asked for once. "" when not found and refused.
std::string LocateAudioFile(Workspace& ws, Host& host, const std::string& nameText);

}  // namespace vorn
