#pragma once
// The program folder (the app's data folder) and the database folders under it. Every folder text ends
// with "/".

#include <optional>
#include <string>

namespace vorn {

struct ProgramFolders {
    std::string program;     // program folder, e.g. "/home/ann/.local/share/VORN/"
    std::string music;       // program + "VORN Files/Music/"
    std::string sources;     // program + "VORN Files/Sources/"
    std::string references;  // program + "VORN Files/References/"
    std::string lame;        // program + "Lame/"
};

// The program folder: `home` when given, else $VORN_HOME, else $XDG_DATA_HOME/VORN, else
// ~/.local/share/VORN. The folder texts are absolute and end with "/".
ProgramFolders ResolveProgramFolders(const std::optional<std::string>& home);

// Creates the program folder and its missing sub-folders. Returns false with `error` when one cannot be
// made.
bool CreateProgramFolders(const ProgramFolders& folders, std::string* error);

// The text after the last "/" or "\" (the whole text when it has neither).
std::string FileNamePart(const std::string& path);
// The text up to and including the last "/" or "\" ("" when it has neither).
std::string FolderPart(const std::string& path);

}  // namespace vorn
