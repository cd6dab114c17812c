/*
 * Writes and reads the optional block that keeps an audio path; a path unfit for one line is left
 * out.
 */
#include "database/audio_path_block.h"

#include "core/text_file.h"

namespace vorn {
namespace {

constexpr const char* kEnd = "END!";

bool FitsOnOneLine(const std::string& path) {
    // The comparison is strict: with a limit of 4096, the longest path written has 4095 bytes.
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
    // An end line in this place means the path line is missing.
    if (read.empty() || read == kEnd || in.TooLong()) return "the audio block holds no path";
    if ((in.AtEnd() ? std::string() : in.ReadLine()) != kEnd)
        return "the audio block does not end with " + std::string(kEnd);
    path = read;
    return "";
}

}  // namespace vorn
