/*
 * Writes and reads the two kinds of audio path block, a single path or a list of members' paths.
 * The writers leave out what the readers would refuse, such as an empty path, and the readers hand
 * over a result only once the end line has been seen.
 */
#include "database/audio_path_block.h"

#include <algorithm>

#include "core/text_file.h"

namespace vorn {
namespace {

constexpr const char* kEnd = "END!";

bool FitsOnOneLine(const std::string& path) {
    return !path.empty() && path.size() < kFileFieldLimits.text &&
           path.find_first_of("\r\n") == std::string::npos;
}

}  // namespace

void WriteAudioPathBlock(TextFileWriter& out, const std::string& path, const char* marker) {
    if (!FitsOnOneLine(path)) return;
    out.WriteText(marker);
    out.WriteText(path);
    out.WriteText(kEnd);
}

std::string ReadAudioPath(FieldReader& in, std::string& path) {
    path.clear();
    const std::string read = in.AtEnd() ? std::string() : in.ReadLine();
    // An end line directly after the marker means the path is missing; taken as a path, it would
    // make the next line look like a wrong end.
    if (read.empty() || read == kEnd || in.TooLong()) return "the audio block holds no path";
    if ((in.AtEnd() ? std::string() : in.ReadLine()) != kEnd)
        return "the audio block does not end with " + std::string(kEnd);
    path = read;
    return "";
}

void WriteMemberAudioPathsBlock(TextFileWriter& out, const std::vector<std::string>& paths) {
    // Also true for an empty list, so no block without paths is written, which the reader would
    // report as damage.
    if (std::none_of(paths.begin(), paths.end(), FitsOnOneLine)) return;
    out.WriteText(kMemberAudioPathsMarker);
    for (const std::string& path : paths)
        if (FitsOnOneLine(path)) out.WriteText(path);
    out.WriteText(kEnd);
}

std::string ReadMemberAudioPaths(FieldReader& in, std::vector<std::string>& paths) {
    paths.clear();
    // Collected apart from `paths`, so that a block breaking off halfway hands over nothing.
    std::vector<std::string> read;
    for (;;) {
        if (in.AtEnd()) return "the members' audio block does not end with " + std::string(kEnd);
        std::string line = in.ReadLine();
        if (in.TooLong()) return "a line of the members' audio block is too long";
        if (line == kEnd) break;
        if (line.empty()) return "the members' audio block holds an empty line";
        read.push_back(std::move(line));
    }
    if (read.empty()) return "the members' audio block holds no path";
    paths = std::move(read);
    return "";
}

}  // namespace vorn
