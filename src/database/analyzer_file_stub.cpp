// Placeholder until the analyzer file lands.
#include "core/program_log.h"
#include "core/workspace.h"
#include "database/analyzer_file.h"

namespace vorn {

// Fails for every path and either mode; the error raised is the only result.
bool ReadAnalyzerFile(Workspace& ws, Host&, const std::string& path, AnalyzerReadMode) {
    RaiseError(ws, path + "  cannot be read yet.");
    return false;
}

bool SaveAnalyzerFile(Workspace& ws, Host&, const std::string& path) {
    RaiseError(ws, path + "  cannot be written yet.");
    return false;
}

// Leaves the signals as they are, so callers get no smoothing.
void RecalcSignals(Workspace&, Host&) {}

}  // namespace vorn
