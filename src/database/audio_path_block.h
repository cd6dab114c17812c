#pragma once
// The optional block after the end line of analyzer files ("END!") and full data files ("END") that
// records where the analysed audio file was, so that the compression advice can be corrected on the
// mix itself later:
//
//   AUDIO!
//   the audio file's full path, as the import was given it
//   END!
//
// A full data file keeps the source's under "SOURCE AUDIO!" and the reference's under "REFERENCE AUDIO!".
// An average of analyzer files (a reference set) records its members' audio files instead, one path a
// line, in the order they were added:
//
//   MEMBERS AUDIO!
//   the first member's full path
//   ...
//   END!
//
// A file without the block reads as before; a path that cannot stand on one line of a file (a line end in
// it, or longer than a line may be) is not written.

#include <string>
#include <vector>

namespace vorn {

class TextFileWriter;
class FieldReader;

inline constexpr const char* kAudioPathMarker = "AUDIO!";
inline constexpr const char* kSourceAudioPathMarker = "SOURCE AUDIO!";
inline constexpr const char* kReferenceAudioPathMarker = "REFERENCE AUDIO!";
inline constexpr const char* kMemberAudioPathsMarker = "MEMBERS AUDIO!";

// Writes the block under `marker` when `path` can be written; nothing otherwise (an empty path among them).
void WriteAudioPathBlock(TextFileWriter& out, const std::string& path, const char* marker = kAudioPathMarker);

// Reads the lines of one block whose marker was read, up to and with its end line. Returns "" or why the
// block is not whole (no path, or no end line); `path` is left empty unless the block is whole.
std::string ReadAudioPath(FieldReader& in, std::string& path);

// Writes the members' block when at least one path can be written (the others are left out).
void WriteMemberAudioPathsBlock(TextFileWriter& out, const std::vector<std::string>& paths);

// Reads the lines of a members' block whose marker was read, up to and with its end line. Returns "" or
// why the block is not whole (no path, an empty line, no end line); `paths` is left empty unless it is.
std::string ReadMemberAudioPaths(FieldReader& in, std::vector<std::string>& paths);

}  // namespace vorn
