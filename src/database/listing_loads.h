#pragma once
// The two load buttons of the Database tab, `loadin1` and `loadin2`, acting on the selected file of the
// listing: in the Audio mode "Analyze Audio File" (open dialog) and "Analyze (name)"; in the Source and
// Reference modes "Load Source (name)" and "Load Reference (name)".

namespace vorn {

struct Workspace;
class Host;

void LoadIn1Clicked(Workspace& ws, Host& host);
void LoadIn2Clicked(Workspace& ws, Host& host);

}  // namespace vorn
