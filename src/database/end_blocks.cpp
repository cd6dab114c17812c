#include "database/end_blocks.h"

#include <algorithm>

#include "core/text_file.h"
#include "database/loudness_block.h"
#include "database/spread_block.h"

namespace vorn {
namespace {

bool Holds(const std::vector<std::string>& markers, const std::string& marker) {
    return std::find(markers.begin(), markers.end(), marker) != markers.end();
}

}  // namespace

EndBlocks ReadEndBlocks(FieldReader& in, const std::vector<std::string>& loudnessMarkers,
                        const std::vector<std::string>& spreadMarkers) {
    EndBlocks blocks;
    for (;;) {
        std::string marker;
        while (!in.AtEnd() && !in.TooLong() && marker.empty()) marker = in.ReadLine();
        if (in.TooLong()) {
            blocks.damage = "a line after the end line is too long";
            return blocks;
        }
        if (marker.empty()) return blocks;
        const bool seen = blocks.loudness.count(marker) > 0 || blocks.spreads.count(marker) > 0;
        if (Holds(loudnessMarkers, marker) && !seen) {
            StandardLoudness figures;
            blocks.damage = ReadLoudnessFigures(in, figures);
            if (!blocks.damage.empty()) return blocks;
            blocks.loudness[marker] = figures;
        } else if (Holds(spreadMarkers, marker) && !seen) {
            SpectrumSpread spread;
            blocks.damage = ReadSpreadFigures(in, spread);
            blocks.spreadDamaged = !blocks.damage.empty();
            if (blocks.spreadDamaged) return blocks;
            blocks.spreads[marker] = spread;
        } else {
            blocks.damage = "the lines after the end line are not a loudness block";
            return blocks;
        }
    }
}

std::string EndBlocksComplaint(const EndBlocks& blocks) {
    return (blocks.spreadDamaged ? "  Reference range not read: " : "  Loudness figures not read: ") +
           blocks.damage + ".";
}

}  // namespace vorn
