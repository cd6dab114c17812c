#pragma once
// The gain each slot plays at. Matched (the default): every slot is brought to one common level, the
// integrated loudness of the quietest slot, so no slot is ever raised past its own headroom. As is: every
// slot at 0 dB. Played as a service would: each slot alone brought to the service's target level by the
// service's rule (turned down only, or also up as far as its true peak stays under the service's
// ceiling). Gains are in dB; a slot whose loudness is unknown (silence, not measured) plays at 0 dB.

#include <optional>
#include <string>
#include <vector>

namespace vorn {

// A loudness normalisation as a streaming service or broadcaster applies it.
struct PlayService {
    std::string name;
    double target = -14;  // LUFS
    bool raises = false;  // false: only turned down; true: also up as far as the true peak allows
    double ceiling = -1;  // dBTP the raised true peak keeps under
};

enum class GainMode { kMatched, kAsIs, kService };

// What the gains are made from: one slot's measured figures.
struct SlotLevel {
    std::optional<double> integrated;  // LUFS
    std::optional<double> truePeak;    // dBTP
};

// One gain (dB) per level. `service` is used by GainMode::kService only.
std::vector<double> SlotGains(const std::vector<SlotLevel>& levels, GainMode mode,
                              const PlayService& service);

// The level every slot plays at in matched mode: the quietest known integrated loudness; none when no
// slot's loudness is known.
std::optional<double> CommonLevel(const std::vector<SlotLevel>& levels);

}  // namespace vorn
