/*
 * Looks up window commands by exact name and runs them on a workspace and host, after one builder
 * has let each subsystem add its handlers to a single map.
 */
#include "core/command_map.h"

namespace vorn {

bool CommandMap::Run(const std::string& name, Workspace& ws, Host& host) const {
    const auto it = commands_.find(name);
    // False means only that the name is unknown; a handler has no result to pass on.
    if (it == commands_.end()) return false;
    it->second(ws, host);
    return true;
}

std::vector<std::string> CommandMap::Names() const {
    std::vector<std::string> names;
    for (const auto& entry : commands_) names.push_back(entry.first);
    return names;
}

// Order matters if two subsystems add the same name, because Add overwrites and the later
// registration wins.
CommandMap BuildCommandMap() {
    CommandMap map;
    RegisterCoreCommands(map);
    RegisterAnalysisCommands(map);
    RegisterDatabaseCommands(map);
    RegisterEqCommands(map);
    RegisterLoadCommands(map);
    RegisterFullDataCommands(map);
    RegisterOptionsCommands(map);
    RegisterDynamicsCommands(map);
    RegisterChartsCommands(map);
    RegisterExportsCommands(map);
    RegisterBatchCommands(map);
    RegisterRenderCommands(map);
    return map;
}

}  // namespace vorn
