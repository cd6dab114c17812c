#pragma once

namespace vorn {

struct Workspace;
class Host;

// Step 5 of the timer tick: re-selects the listing mode whose toggle was clicked last.
void ListingTimerCheck(Workspace& ws, Host& host);

}  // namespace vorn
