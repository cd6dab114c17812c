// Placeholders until each subcommand lands.
#include <iostream>

#include "cli/commands.h"

namespace vorn {

int RunImportCommand(const CommandContext&, const std::vector<std::string>&) {
    std::cerr << "vorn: import is not available yet\n";
    return 2;
}

}  // namespace vorn
