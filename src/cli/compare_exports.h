#pragma once
// The exports of `vorn compare`: the mastering document written to a file and the Firium preset saved
// through its command, the save dialog answered with the given path.

#include <string>

namespace vorn {

struct HeadlessSession;
class CommandMap;

// Writes the mastering document's lines, each ended by CR LF, to `path` (replaced whole). Without an EQ
// Final or with a crossover that is not a number the command's error is raised and nothing is written.
void WriteMasteringDocumentFile(HeadlessSession& session, const std::string& path);

// Runs "Save to 50 Band ... Firium Plugin Preset" with its save dialog answered by `path`.
void SaveFiriumPresetFile(const CommandMap& commands, HeadlessSession& session, const std::string& path);

}  // namespace vorn
