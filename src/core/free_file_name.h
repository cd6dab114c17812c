#pragma once
// Names for files the program writes without a save dialog: whether a file is already there, the question
// that asks before replacing it, and a free name beside it ("b (2).wav") for batches and several files.

#include <set>
#include <string>

namespace vorn {

// True when something (a file, a folder, a link) is at `path`.
bool PathIsTaken(const std::string& path);

// The question asked before a file is replaced: path + " already exists." + line break +
// "Do you want to replace it?".
std::string ReplaceQuestion(const std::string& path);

// `path` when nothing is there and it is not in `reserved`; otherwise the first of "NAME (2).EXT",
// "NAME (3).EXT", ... in the same folder that is neither taken nor reserved (EXT is the text after the
// name's last dot, none for a name without one). A folder that cannot be looked at gives up after
// "NAME (99999).EXT".
std::string FreeFilePath(const std::string& path, const std::set<std::string>& reserved = {});

}  // namespace vorn
