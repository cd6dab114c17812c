#pragma once
// The tonal profile of a mix as the preview's band compressors leave it: the mix decoded, compressed and
// measured in one streamed pass. The preview's Match EQ is the reference's profile minus this one, so
// that putting the compressors in front of the EQ does not move the tone the EQ matches.
#include <array>
#include <optional>
#include <string>

#include "analysis/tonal_profile.h"
#include "dynamics/band_compressor.h"

namespace vorn {

// None when the mix cannot be read, has more than two channels or gives no measurable profile.
std::optional<TonalProfile> CompressedProfile(const std::string& mixPath,
                                              const std::array<CompressorSettings, kDynamicsBands>& bands);

}  // namespace vorn
