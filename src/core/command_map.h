#pragma once
// The window's commands by name, so that the Qt view, the command line and the tests reach the same
// operations. Button and toggle handlers use the control name + "_Click" (`ComSaveMultiband_Click`); menu
// items use "Menu|Item caption" (`File|Load Source`). A toggle's value is changed before its handler runs.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vorn {

struct Workspace;
class Host;

using Command = std::function<void(Workspace&, Host&)>;

class CommandMap {
public:
    void Add(const std::string& name, Command command) { commands_[name] = std::move(command); }
    bool Has(const std::string& name) const { return commands_.count(name) != 0; }
    // Runs the command; returns false when no command has that name.
    bool Run(const std::string& name, Workspace& ws, Host& host) const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, Command> commands_;
};

// Every subsystem adds its commands.
void RegisterCoreCommands(CommandMap& map);
void RegisterAnalysisCommands(CommandMap& map);
void RegisterDatabaseCommands(CommandMap& map);
void RegisterEqCommands(CommandMap& map);
void RegisterLoadCommands(CommandMap& map);
void RegisterFullDataCommands(CommandMap& map);
void RegisterOptionsCommands(CommandMap& map);
void RegisterDynamicsCommands(CommandMap& map);
void RegisterChartsCommands(CommandMap& map);
void RegisterExportsCommands(CommandMap& map);
void RegisterBatchCommands(CommandMap& map);
void RegisterRenderCommands(CommandMap& map);

// All commands of the window.
CommandMap BuildCommandMap();

}  // namespace vorn
