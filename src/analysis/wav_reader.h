#pragma once
// The WAV reader: channel count, sample rate and bits from the fmt chunk the chunk walk finds,
// and 16-bit little-endian frames from the data offset on (counted from where a plain header ends).
// The file is read in pieces, one chunk at a time, so memory stays flat whatever its length.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vorn {

struct Workspace;
struct AnalysisState;
class Host;

class WavFile {
  public:
    WavFile() = default;
    ~WavFile();
    WavFile(const WavFile&) = delete;
    WavFile& operator=(const WavFile&) = delete;

    // Opens `path`; false when it cannot be opened or is not a regular file, with why in `reason` (the
    // system's reason, or what the path names instead of a file).
    bool Open(const std::string& path, std::string* reason = nullptr);
    std::int64_t Length() const { return length_; }
    // Copies up to `count` bytes from `offset` into `out`; returns how many were read (0 outside the
    // file or on a read error). Reads at a position of its own, so threads may call it at once.
    std::int64_t Read(std::int64_t offset, std::int64_t count, unsigned char* out) const;
    // The byte at `offset`, or 0 outside the file.
    int ByteAt(std::int64_t offset);
    // Up to `count` (at most kWindowBytes) bytes from `offset`, valid until the next call; `got` says
    // how many lie inside the file. Read on from one call to the next, the file is read ahead in
    // windows of kWindowBytes, so reading it chunk after chunk costs one system call per window.
    const unsigned char* View(std::int64_t offset, std::int64_t count, std::int64_t& got);

    static constexpr std::int64_t kWindowBytes = 1 << 20;

  private:
    int descriptor_ = -1;
    std::int64_t length_ = 0;
    std::unique_ptr<unsigned char[]> window_;  // kWindowBytes once used; the first windowLength_ bytes are
    std::int64_t windowStart_ = 0;             // the file's bytes from windowStart_ on
    std::int64_t windowLength_ = 0;
};

// Opens the file in `ws.currentPath`, shows its header fields on the About tab and checks its format.
// Returns true when the file is to be analysed; otherwise the refusal is raised and ImportFailed is 1.
bool OpenWav(Workspace& ws, Host& host, WavFile& file);

// Fills the sample buffers with frames 8000*c .. 8000*c + 7999 (indices 1..8000); frames that do not lie
// wholly inside the file read as 0. Returns the number of whole frames read.
int LoadChunk(Workspace& ws, WavFile& file, std::int64_t chunk);

// The same samples into `left` and `right` (8001 entries each, index 0 = 0) without touching the
// workspace, for chunks analysed ahead of their turn.
int ReadChunkSamples(const Workspace& ws, WavFile& file, std::int64_t chunk, std::vector<std::int32_t>& left,
                     std::vector<std::int32_t>& right);

// ReadChunkSamples through Read into `bytes` (room for kChunkFrames frames) instead of the window, with
// the file layout of `state`, so that several threads may read chunks of one file at once.
int ReadChunkSamplesAt(const AnalysisState& state, const WavFile& file, std::int64_t chunk,
                       unsigned char* bytes, std::vector<std::int32_t>& left,
                       std::vector<std::int32_t>& right);

// The message box text that refuses a WAV file of another depth than 16 bits.
std::string ConversionMessage(const std::string& path);

// The signed 16-bit sample of two little-endian bytes.
inline int DecodeSample(unsigned char low, unsigned char high) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
}

}  // namespace vorn
