#pragma once
// Start-up of the program: what the main window does when it opens. The command line runs the same
// start-up before each command.

namespace vorn {

struct Workspace;
class Host;

// Runs the start-up steps in their fixed order. `ws.folders` must already hold the program folders.
void StartUp(Workspace& ws, Host& host);

}  // namespace vorn
