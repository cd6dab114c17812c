/*
 * Starts a session without a window and, at its end, turns the errors collected in the workspace
 * into stderr lines and an exit code. StartHeadless must have returned true before the session is
 * used.
 */
#include "cli/headless_session.h"

#include <algorithm>
#include <iostream>

#include "core/startup.h"

namespace vorn {

bool StartHeadless(HeadlessSession& session, const std::optional<std::string>& home) {
    session.ws.folders = ResolveProgramFolders(home);
    std::string error;
    // Start-up runs only after the folders are there; on failure the session stays unstarted.
    if (!CreateProgramFolders(session.ws.folders, &error)) {
        std::cerr << "vorn: " << error << '\n';
        return false;
    }
    StartUp(session.ws, session.host);
    return true;
}

std::vector<std::string> DistinctErrors(const Workspace& ws) {
    std::vector<std::string> distinct;
    // A linear search instead of a set keeps the order in which the errors were first raised.
    for (const std::string& error : ws.run.errorsRaised)
        if (std::find(distinct.begin(), distinct.end(), error) == distinct.end()) distinct.push_back(error);
    return distinct;
}

int FinishHeadless(const HeadlessSession& session) {
    for (const std::string& error : DistinctErrors(session.ws)) std::cerr << error << '\n';
    return session.ws.run.errorsRaised.empty() ? 0 : 1;
}

}  // namespace vorn
