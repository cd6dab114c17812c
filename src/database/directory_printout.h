#pragma once
// "Save Database Directory as textdocument": the listing grid written as a text file the user names.
// Reference mode: a block of lines per file (row number, file name, info text); Audio and Source mode:
// one line per file with every cell followed by a TAB. Double quotes become blanks.

#include <string>

namespace vorn {

struct Workspace;
class Host;

// The printout text for the listing as it stands (CR LF lines, quotes already replaced).
std::string DirectoryPrintoutText(Workspace& ws);

// Asks for the file with the save dialog and writes the printout into it.
void SaveDatabaseDirectory(Workspace& ws, Host& host);

}  // namespace vorn
