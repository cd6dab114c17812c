#pragma once
// Opens the main window and runs it until it closes, then ends the process with its status. Returns only
// when there is no display to open it on.

#include <optional>
#include <string>
#include <vector>

namespace vorn {

// `files` are opened once the window has started, as if dropped on it.
int RunWindow(const std::optional<std::string>& home, const std::vector<std::string>& files);

}  // namespace vorn
