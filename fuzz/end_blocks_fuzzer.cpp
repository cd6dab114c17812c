// The lines after an analyzer or full data file's end line, read as loudness, spread, profile and audio
// path blocks (the members' audio block among them).

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/text_file.h"
#include "database/audio_path_block.h"
#include "database/end_blocks.h"
#include "database/loudness_block.h"
#include "database/profile_block.h"
#include "database/spread_block.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vorn::FieldReader in(std::string(reinterpret_cast<const char*>(data), size), vorn::kFileFieldLimits);
    const vorn::EndBlocks blocks = vorn::ReadEndBlocks(
        in, {vorn::kLoudnessMarker, vorn::kSourceLoudnessMarker, vorn::kReferenceLoudnessMarker},
        {vorn::kSpreadMarker, vorn::kReferenceSpreadMarker}, {vorn::kProfileMarker},
        {vorn::kAudioPathMarker, vorn::kMemberAudioPathsMarker});
    for (const std::string& path : blocks.memberAudioPaths)
        if (path.empty() || path == "END!") __builtin_trap();
    for (const auto& [marker, spread] : blocks.spreads) {
        if (spread.files < 1) __builtin_trap();
        for (size_t row = 1; row <= 1000; ++row)
            for (size_t c = 0; c < 2; ++c)
                if (!(spread.lowest[row][c] <= spread.highest[row][c])) __builtin_trap();
    }
    return 0;
}
