#pragma once
// Opens the main window and runs it until it closes. Returns the exit status.

#include <optional>
#include <string>
#include <vector>

namespace vorn {

// `files` are opened once the window has started, as if dropped on it.
int RunWindow(const std::optional<std::string>& home, const std::vector<std::string>& files);

}  // namespace vorn
