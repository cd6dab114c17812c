#pragma once
// The chunk walk of a RIFF WAVE file: where its fmt and data chunks are and what the fmt chunk says. One
// reader for the import, the converter decision and the audio listing, so a header is understood in one
// place. The walk is bounded: it reads at most kMaxChunks chunk headers, never past the file's end, and
// refuses a chunk whose declared size runs past the end of the file before the audio data is found.

#include <cstdint>
#include <string>

namespace vorn {

class WavFile;

// The size of the plainest WAV header: the data offset of the import counts from where it ends.
inline constexpr std::int64_t kPlainHeaderBytes = 44;

struct WavLayout {
    // "" when both chunks were found and the data holds at least one byte; otherwise why not, one line.
    std::string problem;
    bool hasFormat = false;  // a fmt chunk of at least 16 bytes was read
    int formatTag = 0;       // 1 = PCM; an extensible format holds its subformat's tag here
    int channels = 0;
    std::uint32_t sampleRate = 0;
    int blockAlign = 0;
    int bits = 0;
    std::int64_t dataStart = 0;  // byte offset of the data chunk's first sample byte
    // One past the last byte of audio: where the data chunk ends when another chunk follows it,
    // otherwise the end of the file (a truncated file, or a writer that left the size open).
    std::int64_t dataEnd = 0;

    bool Found() const { return problem.empty(); }
    bool IsPcm() const { return formatTag == 1; }
    // How far frame 0 moves against a plain 44-byte header.
    std::int64_t HeaderShift() const { return dataStart - kPlainHeaderBytes; }
};

inline constexpr int kMaxChunks = 4096;

// Walks the chunks of the open `file`.
WavLayout WalkWavChunks(const WavFile& file);

// Walks the chunks of the file at `path` (regular files only, never blocking on a pipe); `problem` says
// why when it cannot be opened.
WavLayout WalkWavChunks(const std::string& path);

}  // namespace vorn
