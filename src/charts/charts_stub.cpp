// Placeholders until the data the charts read from other subsystems lands.
#include "charts/graphic_eq_bands.h"
#include "charts/pipeline_steps.h"
#include "core/workspace.h"

namespace vorn {

GraphicEqBands CurrentGraphicEqBands(const Workspace&) {
    return {};
}
void CalcEqFinalForCharts(Workspace&, Host&) {}

}  // namespace vorn
