#pragma once
// Where the program finds the files it ships (resources/): the source tree of this build, then the
// program's own folder and its parent, then the installed share/vorn beside the program's bin folder.

#include <filesystem>
#include <vector>

namespace vorn {

// The folders, in the order they are tried; some may not exist.
std::vector<std::filesystem::path> ResourceFolders();

}  // namespace vorn
