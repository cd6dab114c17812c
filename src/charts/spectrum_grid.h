#pragma once
// The dB grid of the spectrum chart: ten labels from 0 down to -9/10 of SpectrumScale and nine rules.

namespace vorn {

struct Workspace;
class Host;

void DrawSpectrumGrid(Workspace& ws, Host& host);

}  // namespace vorn
