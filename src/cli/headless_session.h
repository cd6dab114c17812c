#pragma once
// A fresh start of the program without a window, for one command line command.

#include <optional>
#include <string>
#include <vector>

#include "cli/cli_host.h"
#include "core/workspace.h"

namespace vorn {

struct HeadlessSession {
    Workspace ws;
    CliHost host;
};

// Resolves and creates the program folders, then runs start-up. Returns false (message on stderr) when
// the program folder cannot be made.
bool StartHeadless(HeadlessSession& session, const std::optional<std::string>& home);

// The errors raised, oldest first, each text once (a failure met again by later steps is one error).
std::vector<std::string> DistinctErrors(const Workspace& ws);

// Prints every distinct error raised to stderr, one per line; returns 1 when any was raised, else 0.
int FinishHeadless(const HeadlessSession& session);

}  // namespace vorn
