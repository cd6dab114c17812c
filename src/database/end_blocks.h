#pragma once
// The optional blocks after the end line of analyzer files ("END!") and full data files ("END"), where
// the readers of the fixed part never look: loudness blocks (loudness_block.h), spread blocks
// (spread_block.h) and tonal profile blocks (profile_block.h), each marker at most once, in any order. A
// file without blocks reads as before.

#include <map>
#include <string>
#include <vector>

#include "analysis/tonal_profile.h"
#include "dynamics/loudness_figures_standard.h"
#include "eq/reference_range.h"

namespace vorn {

class FieldReader;

struct EndBlocks {
    std::map<std::string, StandardLoudness> loudness;  // by marker
    std::map<std::string, SpectrumSpread> spreads;     // by marker
    std::map<std::string, TonalProfile> profiles;      // by marker
    std::map<std::string, std::string> audioPaths;     // by marker
    std::vector<std::string> memberAudioPaths;         // an average's members' block; empty when none
    // "" when every line after the end line was read (or there were none, or only empty lines); else why
    // not, and the blocks read before the damage are all that is held.
    std::string damage;
    bool spreadDamaged = false;   // the damage lies inside a spread block
    bool profileDamaged = false;  // the damage lies inside a profile block
    bool audioDamaged = false;    // the damage lies inside an audio path block
};

// Reads the blocks where `in` stands (right after the end line). A marker that is in neither list, or
// met twice, is damage. The members' audio block is read where `audioMarkers` holds its marker.
EndBlocks ReadEndBlocks(FieldReader& in, const std::vector<std::string>& loudnessMarkers,
                        const std::vector<std::string>& spreadMarkers,
                        const std::vector<std::string>& profileMarkers = {},
                        const std::vector<std::string>& audioMarkers = {});

// The error text of damaged blocks, after the file's path: "  Loudness figures not read: why.",
// "  Reference range not read: why.", "  Tonal profile not read (re-import for the measured match): why."
// or "  Audio file's path not read: why.".
std::string EndBlocksComplaint(const EndBlocks& blocks);

}  // namespace vorn
