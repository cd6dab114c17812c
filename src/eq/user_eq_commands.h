#pragma once
// The user EQ commands of the EQ Preset tab and the start-up step that loads the default layout.

namespace vorn {

struct Workspace;
class Host;

// "Load User EQ": reads a chosen user EQ file, then refreshes the charts.
void ComLoadUserEQ_Click(Workspace& ws, Host& host);
// "Create EQ": band count and frequencies typed in input boxes, then saved.
void ComCreateUserEQ_Click(Workspace& ws, Host& host);
// "Load Default EQ": reads the default file, saves it back and refreshes.
void ComUserPluginEQ_Click(Workspace& ws, Host& host);
// "Edit EQ Band": one band's frequency typed in, then a refresh and an offer to save.
void ComPlugEditEQ_Click(Workspace& ws, Host& host);

}  // namespace vorn
