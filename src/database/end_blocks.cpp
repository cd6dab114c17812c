/*
 * Reads the optional blocks behind the end line of a file, whichever of the caller's markers come
 * and in whatever order. Each marker line selects the reader for its block, and the result is
 * stored under that marker. The first damage ends the reading: blocks stored before it stay in the
 * result, and a flag tells the caller which kind failed, from which the error text is chosen.
 */
#include "database/end_blocks.h"

#include <algorithm>

#include "core/text_file.h"
#include "database/audio_path_block.h"
#include "database/loudness_block.h"
#include "database/profile_block.h"
#include "database/spread_block.h"

namespace vorn {
namespace {

bool Holds(const std::vector<std::string>& markers, const std::string& marker) {
    return std::find(markers.begin(), markers.end(), marker) != markers.end();
}

}  // namespace

EndBlocks ReadEndBlocks(FieldReader& in, const std::vector<std::string>& loudnessMarkers,
                        const std::vector<std::string>& spreadMarkers,
                        const std::vector<std::string>& profileMarkers,
                        const std::vector<std::string>& audioMarkers) {
    EndBlocks blocks;
    for (;;) {
        std::string marker;
        while (!in.AtEnd() && !in.TooLong() && marker.empty()) marker = in.ReadLine();
        if (in.TooLong()) {
            blocks.damage = "a line after the end line is too long";
            return blocks;
        }
        if (marker.empty()) return blocks;
        // The maps double as the record of markers already read. The members' block has no map and
        // needs its own test below.
        const bool seen = blocks.loudness.count(marker) > 0 || blocks.spreads.count(marker) > 0 ||
                          blocks.profiles.count(marker) > 0 || blocks.audioPaths.count(marker) > 0;
        if (Holds(loudnessMarkers, marker) && !seen) {
            StandardLoudness figures;
            // Each block reader returns "" for a whole block, so `damage` is empty again whenever
            // the loop goes on.
            blocks.damage = ReadLoudnessFigures(in, figures);
            if (!blocks.damage.empty()) return blocks;
            blocks.loudness[marker] = figures;
        } else if (Holds(spreadMarkers, marker) && !seen) {
            SpectrumSpread spread;
            blocks.damage = ReadSpreadFigures(in, spread);
            blocks.spreadDamaged = !blocks.damage.empty();
            if (blocks.spreadDamaged) return blocks;
            blocks.spreads[marker] = spread;
        } else if (Holds(profileMarkers, marker) && seen) {
            blocks.damage = "the profile block stands twice";
            blocks.profileDamaged = true;
            return blocks;
        } else if (Holds(profileMarkers, marker)) {
            TonalProfile profile;
            blocks.damage = ReadProfileFigures(in, profile);
            blocks.profileDamaged = !blocks.damage.empty();
            if (blocks.profileDamaged) return blocks;
            blocks.profiles[marker] = std::move(profile);
        } else if (marker == kMemberAudioPathsMarker && Holds(audioMarkers, marker)) {
            // An empty list can stand for "not read yet" because ReadMemberAudioPaths reports a
            // block without paths as damage.
            if (!blocks.memberAudioPaths.empty()) {
                blocks.damage = "the members' audio block stands twice";
                blocks.audioDamaged = true;
                return blocks;
            }
            std::vector<std::string> paths;
            blocks.damage = ReadMemberAudioPaths(in, paths);
            blocks.audioDamaged = !blocks.damage.empty();
            if (blocks.audioDamaged) return blocks;
            blocks.memberAudioPaths = std::move(paths);
        } else if (Holds(audioMarkers, marker) && seen) {
            blocks.damage = "the audio block stands twice";
            blocks.audioDamaged = true;
            return blocks;
        } else if (Holds(audioMarkers, marker)) {
            std::string path;
            blocks.damage = ReadAudioPath(in, path);
            blocks.audioDamaged = !blocks.damage.empty();
            if (blocks.audioDamaged) return blocks;
            blocks.audioPaths[marker] = std::move(path);
        } else {
            // Reached by unknown lines and also by a second loudness or spread block, since those
            // branches require an unseen marker.
            blocks.damage = "the lines after the end line are not a loudness block";
            return blocks;
        }
    }
}

std::string EndBlocksComplaint(const EndBlocks& blocks) {
    // At most one flag is set, as reading stops with the first damage. With none set the loudness
    // wording is used, which also covers a line too long and an unknown marker. The caller puts
    // the file's path in front of the leading blanks.
    const char* what = blocks.profileDamaged ? "  Tonal profile not read (re-import for the measured match): "
                       : blocks.spreadDamaged ? "  Reference range not read: "
                       : blocks.audioDamaged  ? "  Audio file's path not read: "
                                              : "  Loudness figures not read: ";
    return what + blocks.damage + ".";
}

}  // namespace vorn
