#include "analysis/wav_reader.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "analysis/sample_kernels.h"
#include "analysis/wav_chunks.h"
#include "core/host.h"
#include "core/number_text.h"
#include "core/program_log.h"
#include "core/workspace.h"

namespace vorn {
namespace {

constexpr std::int64_t kChannelOffset = 22;
constexpr std::int64_t kBitsOffset = 34;
constexpr std::uint32_t kLowestRate = 1000;
constexpr std::uint32_t kHighestRate = 768000;

}  // namespace

std::string ConversionMessage(const std::string& path) {
    return "Please Convert File   " + path +
           "   to   WAV-Format(PCM-Uncompressed) 16bits 44.100 hz   before importing.  More file formats "
           "will "
           "be availeble in the newer revisions of VORN. Sorry for the inconviniance. You can use an audio "
           "editor or a convertor to convert the audio file to 16 bits. Then import the audio file into VORN "
           "again.";
}

namespace {

void Refuse(Workspace& ws, const std::string& message) {
    RaiseError(ws, message);
    ws.run.importFailed = 1;
}

void ShowImportCaption(Workspace& ws, Host& host) {
    const LocalDateTime now = host.Now();
    ws.ui.Text("MAIN") = "Loading Audio File ... Please Wait" + std::string(180, ' ') +
                         "Date :  " + DateText(now) + "   Time : " + TimeText(now);
}

// The import's refusal text with a second line that says why.
void RefuseWithReason(Workspace& ws, const std::string& path, const std::string& reason) {
    Refuse(ws, path + "   cannot import file.\n" + reason);
}

// Why the fmt chunk of a 16-bit file cannot describe sound the reader takes, or "" when it can: a
// channel count other than 1 or 2, a block align of 0, a sample rate outside kLowestRate..kHighestRate or
// samples that are not PCM.
std::string ImpossibleFormatReason(const WavLayout& layout) {
    if (layout.channels != 1 && layout.channels != 2)
        return "The header declares " + std::to_string(layout.channels) +
               " channels; only 1 (mono) or 2 (stereo) can be imported.";
    if (layout.blockAlign == 0) return "The header declares a block align of 0 bytes.";
    if (layout.sampleRate < kLowestRate || layout.sampleRate > kHighestRate)
        return "The header declares a sample rate of " + std::to_string(layout.sampleRate) + " Hz; only " +
               std::to_string(kLowestRate) + " to " + std::to_string(kHighestRate) + " Hz can be imported.";
    if (!layout.IsPcm())
        return "The header declares format " + std::to_string(layout.formatTag) +
               ", not PCM; only PCM samples can be read.";
    return "";
}

// What a path names that is not a regular file.
std::string NotRegularFileReason(mode_t mode) {
    if (S_ISDIR(mode)) return "Is a directory";
    if (S_ISFIFO(mode)) return "Is a named pipe (FIFO), not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "Is a device, not a regular file";
    if (S_ISSOCK(mode)) return "Is a socket, not a regular file";
    return "Is not a regular file";
}

// Shows the channel count and the bits of the fmt chunk (the bits only when they are one of the known
// sizes, kept as the file's bits value). A file without a readable fmt chunk shows the channel byte of a
// plain header and leaves the bits as they were.
void ShowFormat(Workspace& ws, WavFile& file, const WavLayout& layout) {
    if (!layout.hasFormat) {
        ws.ui.Text("lblCH") = file.ByteAt(kChannelOffset) == 1 ? "Mono" : "Stereo";
        return;
    }
    ws.ui.Text("lblCH") = layout.channels == 1 ? "Mono" : "Stereo";
    const int bits = layout.bits;
    if (bits == 8 || bits == 16 || bits == 24 || bits == 32) {
        ws.ui.Text("lblBITS") = PlainText(bits);
        ws.analysis.bits = bits;
    } else {
        ws.analysis.bits = 0;  // an unknown size is never analysed
    }
}

bool HasWavExtension(const std::string& path) {
    if (path.size() < 4) return false;
    std::string extension = path.substr(path.size() - 4);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".wav";
}

}  // namespace

WavFile::~WavFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

bool WavFile::Open(const std::string& path, std::string* reason) {
    if (descriptor_ >= 0) ::close(descriptor_);
    // Not blocking, so that a named pipe given as the file cannot hold the import up; only regular files
    // are read (where the flag changes nothing).
    descriptor_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat status {};
    if (descriptor_ < 0 || ::fstat(descriptor_, &status) != 0 || !S_ISREG(status.st_mode)) {
        if (reason) *reason = descriptor_ < 0 ? std::strerror(errno) : NotRegularFileReason(status.st_mode);
        if (descriptor_ >= 0) ::close(descriptor_);
        descriptor_ = -1;
        return false;
    }
    length_ = static_cast<std::int64_t>(status.st_size);
    windowStart_ = 0;
    windowLength_ = 0;
    return true;
}

std::int64_t WavFile::Read(std::int64_t offset, std::int64_t count, unsigned char* out) const {
    if (descriptor_ < 0 || offset < 0 || offset >= length_ || count <= 0) return 0;
    const std::int64_t available = std::min(count, length_ - offset);
    std::int64_t done = 0;
    while (done < available) {
        const ssize_t got = ::pread(descriptor_, out + done, static_cast<size_t>(available - done),
                                    static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;  // the end of a file that shrank, or a read error: what was read so far
        done += got;
    }
    return done;
}

const unsigned char* WavFile::View(std::int64_t offset, std::int64_t count, std::int64_t& got) {
    got = 0;
    if (!window_)
        window_ = std::make_unique_for_overwrite<unsigned char[]>(static_cast<size_t>(kWindowBytes));
    if (offset < 0 || offset >= length_ || count <= 0) return window_.get();
    count = std::min({count, kWindowBytes, length_ - offset});
    const std::int64_t windowEnd = windowStart_ + windowLength_;
    if (offset < windowStart_ || offset + count > windowEnd) {
        // Reading on from the window: a whole window ahead. A jump elsewhere (a pass with a large step):
        // just the bytes asked for.
        const bool readingOn = offset >= windowStart_ && offset <= windowEnd;
        windowStart_ = offset;
        windowLength_ = std::max<std::int64_t>(
            Read(offset, std::min(readingOn ? kWindowBytes : count, length_ - offset), window_.get()), 0);
    }
    got = std::clamp<std::int64_t>(windowStart_ + windowLength_ - offset, 0, count);
    return window_.get() + (offset - windowStart_);
}

int WavFile::ByteAt(std::int64_t offset) {
    unsigned char byte = 0;
    return Read(offset, 1, &byte) == 1 ? byte : 0;
}

bool OpenWav(Workspace& ws, Host& host, WavFile& file) {
    const std::string& path = ws.currentPath;
    AnalysisState& state = ws.analysis;
    ShowImportCaption(ws, host);
    if (!HasWavExtension(path)) {
        Refuse(ws, path + "   cannot import file.");
        return false;
    }
    if (std::string reason; !file.Open(path, &reason)) {
        Refuse(ws, path + "  File not found. (" + reason + ")");
        return false;
    }
    state.fileLength = file.Length();
    ws.ui.Text("lblFILELENGTH") = PlainText(static_cast<double>(state.fileLength));
    if (state.fileLength == 0) {
        Refuse(ws, path + "  File Length is to short.");
        return false;
    }
    const WavLayout layout = WalkWavChunks(file);
    ShowFormat(ws, file, layout);
    ws.run.importFailed = 0;
    if (file.Length() <= kBitsOffset || (layout.hasFormat && state.bits != 16)) {
        host.ShowMessage(ConversionMessage(path));
        Refuse(ws, path + "   cannot import file.");
        return false;
    }
    state.frameBytes = layout.channels == 1 ? 2 : 4;
    ws.ui.Text("lblSR") = PlainText(static_cast<double>(layout.sampleRate));
    // The data offset counts from where a plain 44-byte header ends, so the same audio in any container
    // gives the same frames; they end where the audio data ends.
    const double userOffset = state.dataOffset;
    state.headerShift = layout.Found() ? layout.HeaderShift() : 0;
    state.audioEnd = layout.Found() ? layout.dataEnd : state.fileLength;
    state.dataOffset = userOffset + static_cast<double>(state.headerShift);
    ws.ui.Text("maxdatalvalues") =
        PlainText((static_cast<double>(state.audioEnd) - state.dataOffset) / state.frameBytes);
    // Bytes from frame 0 to the end of the audio data, and the frames that fit in them whole.
    const double dataBytes = static_cast<double>(state.audioEnd) - state.dataOffset + 1;
    state.wholeFrames =
        state.dataOffset < 1 || dataBytes < 0 ? 0 : static_cast<std::int64_t>(dataBytes) / state.frameBytes;
    if (!layout.Found()) {
        RefuseWithReason(ws, path, layout.problem);
        return false;
    }
    if (const std::string reason = ImpossibleFormatReason(layout); !reason.empty()) {
        RefuseWithReason(ws, path, reason);
        return false;
    }
    if (userOffset < 1) {
        RefuseWithReason(ws, path,
                         "The data offset (Offset in bytes to chunk) is " + PlainText(userOffset) +
                             "; it must be 1 or more.");
        return false;
    }
    if (state.wholeFrames < 1) {
        RefuseWithReason(ws, path,
                         "The data offset " + PlainText(userOffset) + " lies past the end of the file (" +
                             std::to_string(state.fileLength) + " bytes): no whole frame to analyse.");
        return false;
    }
    return true;
}

namespace {

// Where chunk `chunk` lies in the file: its first byte and the bytes of its frames that lie inside the data.
void ChunkBytes(const AnalysisState& state, std::int64_t chunk, std::int64_t& start, std::int64_t& count) {
    const std::int64_t firstFrame = static_cast<std::int64_t>(kChunkFrames) * chunk;
    const std::int64_t frames = std::clamp<std::int64_t>(state.wholeFrames - firstFrame, 0, kChunkFrames);
    start = static_cast<std::int64_t>(state.dataOffset) - 1 + firstFrame * state.frameBytes;
    count = frames * state.frameBytes;
}

// The `got` bytes of a chunk into the sample buffers; returns the whole frames among them.
int DecodeChunk(const AnalysisState& state, const unsigned char* bytes, std::int64_t got,
                std::vector<std::int32_t>& left, std::vector<std::int32_t>& right) {
    const int framesRead = static_cast<int>(got / state.frameBytes);
    std::int32_t* l = left.data() + 1;
    std::int32_t* r = right.data() + 1;
    if (state.frameBytes == 2) {
        for (int i = 0; i < framesRead; ++i) l[i] = r[i] = DecodeSample(bytes[2 * i], bytes[2 * i + 1]);
    } else {
        DecodeStereo(bytes, framesRead, l, r);
    }
    for (int i = framesRead; i < kChunkFrames; ++i) l[i] = r[i] = 0;
    left[0] = 0;
    right[0] = 0;
    return framesRead;
}

}  // namespace

int ReadChunkSamples(const Workspace& ws, WavFile& file, std::int64_t chunk, std::vector<std::int32_t>& left,
                     std::vector<std::int32_t>& right) {
    std::int64_t start = 0, count = 0, got = 0;
    ChunkBytes(ws.analysis, chunk, start, count);
    const unsigned char* bytes = count > 0 ? file.View(start, count, got) : nullptr;
    return DecodeChunk(ws.analysis, bytes, got, left, right);
}

int ReadChunkSamplesAt(const AnalysisState& state, const WavFile& file, std::int64_t chunk,
                       unsigned char* bytes, std::vector<std::int32_t>& left,
                       std::vector<std::int32_t>& right) {
    std::int64_t start = 0, count = 0;
    ChunkBytes(state, chunk, start, count);
    const std::int64_t got = count > 0 ? file.Read(start, count, bytes) : 0;
    return DecodeChunk(state, bytes, got, left, right);
}

int LoadChunk(Workspace& ws, WavFile& file, std::int64_t chunk) {
    AnalysisState& state = ws.analysis;
    const int framesRead = ReadChunkSamples(ws, file, chunk, state.left, state.right);
    state.chunkNumber = chunk;
    state.framesInChunk = framesRead;
    return framesRead;
}

}  // namespace vorn
