/*
 * Turns the slots' measured loudness into one gain in dB each. SlotGains starts from 0 dB and
 * overrides it by mode: matched takes the distance to CommonLevel, service asks ServiceGain slot
 * by slot, as is leaves the zeros. A level without integrated loudness keeps 0 dB.
 */
#include "playback/play_gains.h"

#include <algorithm>

namespace vorn {
namespace {

double ServiceGain(const SlotLevel& level, const PlayService& service) {
    if (!level.integrated) return 0;
    const double toTarget = service.target - *level.integrated;
    if (toTarget <= 0 || !service.raises) return std::min(0.0, toTarget);
    // Raised no further than the true peak allows; a file without a known peak is not raised.
    const double headroom = level.truePeak ? service.ceiling - *level.truePeak : 0.0;
    // With target -14 and ceiling -1, a file at -20 LUFS peaking at -3 dBTP wants 6 dB but has
    // room for 2, so it gets 2. A peak above the ceiling gives 0, not a cut.
    return std::max(0.0, std::min(toTarget, headroom));
}

}  // namespace

std::optional<double> CommonLevel(const std::vector<SlotLevel>& levels) {
    std::optional<double> common;
    for (const SlotLevel& level : levels)
        if (level.integrated && (!common || *level.integrated < *common)) common = level.integrated;
    return common;
}

std::vector<double> SlotGains(const std::vector<SlotLevel>& levels, GainMode mode,
                              const PlayService& service) {
    std::vector<double> gains(levels.size(), 0.0);
    const std::optional<double> common = CommonLevel(levels);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (mode == GainMode::kService) gains[i] = ServiceGain(levels[i], service);
        if (mode == GainMode::kMatched && common && levels[i].integrated)
            gains[i] = *common - *levels[i].integrated;
    }
    return gains;
}

}  // namespace vorn
