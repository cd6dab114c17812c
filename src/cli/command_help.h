#pragma once
// The commands of the command line, their options and their help texts: one table that the parser, the
// help and the tests read.

#include <string>
#include <vector>

namespace vorn {

struct OptionHelp {
    const char* name;   // "--out"
    const char* value;  // "FILE"; "" for an option without a value
    const char* text;
};

struct CommandHelp {
    const char* name;      // "import"
    const char* operands;  // "AUDIO..."
    const char* summary;   // one line
    std::vector<OptionHelp> options;
    const char* details;  // more lines, each ending in '\n' ("" when none)
};

// The commands in the order the help lists them.
const std::vector<CommandHelp>& CommandHelps();
// The command named `name`, or nullptr.
const CommandHelp* FindCommandHelp(const std::string& name);
// Whether `option` of `command` takes the next argument as its value.
bool OptionTakesValue(const CommandHelp& command, const std::string& option);

// `vorn --help`: the global options, the commands and the exit status.
std::string ProgramHelpText();
// `vorn help COMMAND` and `vorn COMMAND --help`.
std::string CommandHelpText(const CommandHelp& command);

}  // namespace vorn
