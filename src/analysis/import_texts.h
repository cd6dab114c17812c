#pragma once
// Names and descriptive texts of an import.

#include <string>

namespace vorn {

struct Workspace;
class Host;

// The text after the last "/" or "\" with its last four characters (the extension) removed; the
// five-character audio extensions ".flac", ".aiff" and ".opus" are removed whole.
std::string BaseName(const std::string& path);

// The file name text an analyzer file stores for the import of `audioPath`: its base name, or, when the
// import read a converted copy, the name of the file the user chose with its extension ("song.flac").
std::string ImportedFileNameText(const Workspace& ws, const std::string& audioPath);

// The database folder in use (the folder list `Dir2`), ending with "/"; the Sources folder when the
// list shows none.
std::string ImportFolder(Workspace& ws);

// The date text of an import: date + two blanks + time, local time.
std::string ImportDateText(Host& host);

// Prepares the analyzer file name and metadata texts for the WAV file in ws.currentPath: an analyzer
// file of the same base name in the database folder lends its texts (read in full); otherwise artist,
// album, song and style become "None" and the date is now. Afterwards NewFileName1 and ws.currentPath
// hold the WAV path again.
void PrepareImportTexts(Workspace& ws, Host& host);

}  // namespace vorn
