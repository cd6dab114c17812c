#pragma once
// The command line's subcommands. Each gets the global options and its own arguments (global options
// taken out; a "--" among them ends the options), and returns the exit status: 0 done, 1 an error, 2 a
// usage error.

#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct CommandContext {
    std::optional<std::string> home;  // --home DIR
    bool quiet = false;               // --quiet: only errors, and what --json asks for
};

int RunImportCommand(const CommandContext& context, const std::vector<std::string>& args);
int RunCompareCommand(const CommandContext& context, const std::vector<std::string>& args);
int RunAverageCommand(const CommandContext& context, const std::vector<std::string>& args);
int RunConvertCommand(const CommandContext& context, const std::vector<std::string>& args);
int RunAlbumCommand(const CommandContext& context, const std::vector<std::string>& args);
int RunRenderCommand(const CommandContext& context, const std::vector<std::string>& args);
int RunListenCommand(const CommandContext& context, const std::vector<std::string>& args);

// Parses and runs a whole command line (argv[0] excluded from `args`).
int RunCommandLine(const std::vector<std::string>& args);

}  // namespace vorn
