#pragma once
// The command line's subcommands. Each gets the program folder option and its own arguments, and returns
// the exit status.

#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct CommandContext {
    std::optional<std::string> home;  // --home DIR
};

int RunImportCommand(const CommandContext& context, const std::vector<std::string>& args);
int RunCompareCommand(const CommandContext& context, const std::vector<std::string>& args);
int RunAverageCommand(const CommandContext& context, const std::vector<std::string>& args);
int RunConvertCommand(const CommandContext& context, const std::vector<std::string>& args);

// Parses and runs a whole command line (argv[0] excluded from `args`).
int RunCommandLine(const std::vector<std::string>& args);

}  // namespace vorn
