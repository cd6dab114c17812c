// Placeholders until the database listing lands.
#include "charts/pipeline_steps.h"
#include "core/command_map.h"
#include "core/control_defaults.h"
#include "core/startup_steps.h"
#include "database/listing_timer.h"

namespace vorn {

// These empty bodies share their signatures with functions defined elsewhere, such as
// ListingTimerCheck in listing_modes.cpp, so a program can link only one definition of each.
void InitDatabaseControls(Workspace&) {}
void RegisterDatabaseCommands(CommandMap&) {}
void ListingTimerCheck(Workspace&, Host&) {}
void SetUpDatabaseFolders(Workspace&, Host&) {}
void SetUpListing(Workspace&, Host&) {}
void UpdateLoadButtons(Workspace&, Host&) {}
void RefreshListingForActiveMode(Workspace&, Host&) {}

}  // namespace vorn
