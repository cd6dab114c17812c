// The lines after an analyzer or full data file's end line, read as loudness blocks.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/text_file.h"
#include "database/loudness_block.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vorn::FieldReader in(std::string(reinterpret_cast<const char*>(data), size), vorn::kFileFieldLimits);
    std::string damage;
    const auto blocks = vorn::ReadLoudnessBlocks(
        in, {vorn::kLoudnessMarker, vorn::kSourceLoudnessMarker, vorn::kReferenceLoudnessMarker}, damage);
    for (const auto& [marker, figures] : blocks)
        if (!figures.measured || (figures.integrated && !(*figures.integrated >= -300))) __builtin_trap();
    return 0;
}
