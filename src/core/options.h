#pragma once
// The Options tab: accuracy toggles, chunk detection mode, data offset, scale options, deviation mode.

namespace vorn {

struct Workspace;
class Host;

// Step 5 of the timer tick: re-checks the accuracy toggles after a click (ListingMode "CH1".."CH4").
void AccuracyTimerCheck(Workspace& ws, Host& host);

}  // namespace vorn
