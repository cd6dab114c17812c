#include "cli/headless_session.h"

#include <iostream>

#include "core/startup.h"

namespace vorn {

bool StartHeadless(HeadlessSession& session, const std::optional<std::string>& home) {
    session.ws.folders = ResolveProgramFolders(home);
    std::string error;
    if (!CreateProgramFolders(session.ws.folders, &error)) {
        std::cerr << "vorn: " << error << '\n';
        return false;
    }
    StartUp(session.ws, session.host);
    return true;
}

int FinishHeadless(const HeadlessSession& session) {
    for (const std::string& error : session.ws.run.errorsRaised) std::cerr << error << '\n';
    return session.ws.run.errorsRaised.empty() ? 0 : 1;
}

}  // namespace vorn
