#pragma once
// Start captions, texts and values of the window controls, one function per subsystem. The Workspace
// constructor calls them all, in this order.

namespace vorn {

struct Workspace;

void InitCoreControls(Workspace& ws);
void InitOptionsControls(Workspace& ws);
void InitAnalysisControls(Workspace& ws);
void InitDatabaseControls(Workspace& ws);
void InitEqControls(Workspace& ws);
void InitDynamicsControls(Workspace& ws);
void InitChartsControls(Workspace& ws);
void InitExportsControls(Workspace& ws);
void InitBatchControls(Workspace& ws);

}  // namespace vorn
