#pragma once
// The program's own settings beyond "VORN.ini" (which keeps its ten lines): "VORNextra.ini" in the
// program folder, a magic line "VORN EXTRA SETTINGS 1.0" followed by one "Key=Value" line per setting.
// Unknown keys are kept when the file is written again; a missing or damaged file reads as no settings.

#include <map>
#include <string>

namespace vorn {

struct Workspace;

using ExtraSettings = std::map<std::string, std::string>;

// Reads the file of `programFolder` (ending in "/"). Lines that are not "Key=Value", and every line of a
// file without the magic line, are ignored. Keys and values longer than 256 characters are ignored.
ExtraSettings ReadExtraSettings(const std::string& programFolder);

// Sets one key and writes the whole file atomically. False with `error` when it cannot be written.
bool WriteExtraSetting(const std::string& programFolder, const std::string& key, const std::string& value,
                       std::string* error = nullptr);

}  // namespace vorn
