#include "dynamics/multiband_bands.h"

#include <string>

#include "core/number_text.h"
#include "core/workspace.h"

namespace vorn {
namespace {

constexpr const char* kTopLimitText = "19950";

double CrossoverValue(const Workspace& ws, const char* box) {
    auto& texts = ws.ui.Texts();
    auto it = texts.find(box);
    return it == texts.end() ? 0.0 : Val(it->second);
}

// One band's rows: `first` becomes the last row below `lower` (when the band has one), `last` the first
// row above `upper`, where the search stops.
BandRows SearchBand(const Workspace& ws, bool hasLower, double lower, double upper) {
    BandRows band;
    band.first = hasLower ? 0 : 1;
    for (int r = 1; r <= 1000; ++r) {
        const double f = ws.spectrum.Value(r, kFrequency, kMulti);
        if (hasLower && lower > f) band.first = r;
        if (upper < f) {
            band.last = r;
            return band;
        }
    }
    band.empty = true;
    return band;
}

}  // namespace

std::array<BandRows, 4> FindMultibandRows(const Workspace& ws) {
    const double crossover[5] = {0.0, CrossoverValue(ws, "Multiband1"), CrossoverValue(ws, "Multiband2"),
                                 CrossoverValue(ws, "Multiband3"), Val(kTopLimitText)};
    std::array<BandRows, 4> bands;
    for (int b = 0; b < 4; ++b) bands[b] = SearchBand(ws, b > 0, crossover[b], crossover[b + 1]);
    return bands;
}

}  // namespace vorn
