#pragma once
// The one-second timer of the main window: deferred refresh, error log, caption and deferred checks.

#include <string>

namespace vorn {

struct Workspace;
class Host;

// One tick, in this order: deferred refresh; error-log entry for a new message; CaptionHold rules;
// deferred listing and accuracy checks; CaptionHold countdown; ChunkSeconds + 1; window caption
// (the `MAIN` text).
void TimerTick(Workspace& ws, Host& host);

}  // namespace vorn
