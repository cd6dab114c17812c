#pragma once
// User EQ files (".vue", magic "VORN USER EQ PRESET V1.0"): a band count, one frequency per band and the
// layout title, as short number texts and bare texts, one per CR LF line, closed by "END!". Labels are
// not stored: a layout read from a file is labelled with its frequency texts.
//
// The default file "UserEQpreset.vue" in the program folder holds the last layout used; the program ships
// one holding the Standard 31 layout and installs it when it is missing.

#include <optional>
#include <string>

namespace vorn {

struct Workspace;
class Host;
struct EqLayout;

// The content of a user EQ file for the current layout.
std::string UserEqFileContent(Workspace& ws);
// The content of the shipped default file (the Standard 31 layout).
std::string ShippedUserEqContent();

// Program folder + "UserEQpreset.vue".
std::string DefaultUserEqPath(const Workspace& ws);

// Reads a user EQ file into the current layout. Refusals (empty file, other magic, a band count that is
// not a whole number of 0..101, a file cut short) raise their error and leave the layout unchanged.
bool ReadUserEqFile(Workspace& ws, Host& host, const std::string& path);

// Writes the current layout to `path` (replaced atomically). Raises an error when it cannot be written.
bool WriteUserEqFile(Workspace& ws, const std::string& path);

// SaveCurrentEqLayout: writes the current layout to the default file.
void SaveCurrentEqLayout(Workspace& ws, Host& host);

// SaveUserEq: asks for a file name, writes the layout there and to the default file.
void SaveUserEq(Workspace& ws, Host& host);

// LoadDefaultEq: reads the default file into the current layout.
void LoadDefaultEq(Workspace& ws, Host& host);

// Installs the shipped default file when the program folder has none. Returns false (error raised) when
// it cannot be written.
bool InstallDefaultUserEq(Workspace& ws);

}  // namespace vorn
