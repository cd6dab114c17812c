#pragma once
// Opens the main window and runs it until it closes. Returns the exit status.

#include <optional>
#include <string>

namespace vorn {

int RunWindow(const std::optional<std::string>& home);

}  // namespace vorn
