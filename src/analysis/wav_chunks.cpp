/*
 * Finds the format and the audio bytes of a WAVE file by stepping from chunk header to chunk
 * header. ChunkWalk fills one WavLayout as it goes: Run checks the file's start, then hands chunks
 * to TakeData or TakeOtherChunk until both fmt and data are known, the file ends or the limit is
 * reached. Errors met on the way return at once with a problem line, while other endings go
 * through Conclude, which judges what was found.
 */
#include "analysis/wav_chunks.h"

#include <array>
#include <cstring>

#include "analysis/wav_reader.h"

namespace vorn {
namespace {

constexpr int kExtensibleTag = 0xFFFE;
// A 32-bit size field with this value refers to the 64-bit size in the ds64 chunk.
constexpr std::uint32_t kSizeInDs64 = 0xFFFFFFFFu;

// The bytes are widened to unsigned before shifting, as a byte of 0x80 or more shifted by 24 would
// not fit a signed int.
std::uint32_t Le32(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

int Le16(const unsigned char* bytes) {
    return bytes[0] | (bytes[1] << 8);
}

std::uint64_t Le64(const unsigned char* bytes) {
    return static_cast<std::uint64_t>(Le32(bytes)) | (static_cast<std::uint64_t>(Le32(bytes + 4)) << 32);
}

bool IsPrintableId(const unsigned char* id) {
    for (int i = 0; i < 4; ++i)
        if (id[i] < 0x20 || id[i] > 0x7E) return false;
    return true;
}

// A chunk id as the reason line shows it: printable characters as they are, others as '?'.
std::string IdText(const unsigned char* id) {
    std::string text;
    for (int i = 0; i < 4; ++i) text += id[i] >= 0x20 && id[i] <= 0x7E ? static_cast<char>(id[i]) : '?';
    return text;
}

std::string HeaderOnly(std::int64_t length) {
    return "The file is " + std::to_string(length) + " bytes long: a header and no audio data.";
}

// Good for one Run. It keeps a reference to the file, which must outlive it, and reads the length
// once, so the bounds checks agree with one another.
class ChunkWalk {
  public:
    explicit ChunkWalk(const WavFile& file) : file_(file), length_(file.Length()) {}

    WavLayout Run() {
        if (!HasRiffWave()) {
            layout_.problem = length_ <= kPlainHeaderBytes
                                  ? HeaderOnly(length_)
                                  : "The file does not begin with a RIFF WAVE header.";
            return layout_;
        }
        // Chunks start after the 12 bytes of RIFF, size and WAVE; the RIFF size itself is not
        // consulted.
        std::int64_t position = 12;
        // Stays true when the walk stops at the end of the file and turns false at the chunk
        // limit, so that Conclude can tell the two apart.
        bool ranOut = true;
        for (int n = 0; n < kMaxChunks; ++n) {
            std::array<unsigned char, 8> header{};
            if (file_.Read(position, 8, header.data()) != 8) break;
            const std::uint32_t size = Le32(header.data() + 4);
            const std::int64_t body = position + 8;
            // Chunks are padded to an even length, and the pad byte is not part of the size: a
            // 5-byte chunk at byte 36 has its body at 44 and the next header at 50. The 64-bit sum
            // cannot wrap for a 32-bit size.
            const std::int64_t next = body + size + (size & 1u);
            if (std::memcmp(header.data(), "data", 4) == 0) {
                TakeData(body, size);
                // With the format known the walk is done. Data that comes before fmt is stepped
                // over to look for it, unless the data already reaches the end of the file.
                if (layout_.hasFormat || layout_.dataEnd >= length_) break;
            } else if (!TakeOtherChunk(header.data(), body, size)) {
                return layout_;
            } else if (next > length_) {
                layout_.problem = "The chunk \"" + IdText(header.data()) + "\" at byte " +
                                  std::to_string(position) + " declares " + std::to_string(size) +
                                  " bytes, past the end of the file (" + std::to_string(length_) + " bytes).";
                return layout_;
            }
            position = next;
            if (n + 1 == kMaxChunks) ranOut = false;
        }
        Conclude(ranOut);
        return layout_;
    }

  private:
    bool HasRiffWave() const {
        std::array<unsigned char, 12> start{};
        if (file_.Read(0, 12, start.data()) != 12) return false;
        const bool riff =
            std::memcmp(start.data(), "RIFF", 4) == 0 || std::memcmp(start.data(), "RF64", 4) == 0;
        return riff && std::memcmp(start.data() + 8, "WAVE", 4) == 0;
    }

    // A chunk other than data; false when it ends the walk with a problem.
    bool TakeOtherChunk(const unsigned char* id, std::int64_t body, std::uint32_t size) {
        // The first fmt chunk counts; a later one is passed over like an unknown chunk.
        if (std::memcmp(id, "fmt ", 4) == 0 && !layout_.hasFormat) return TakeFormat(body, size);
        if (std::memcmp(id, "ds64", 4) == 0 && size >= 16) {
            std::array<unsigned char, 16> sizes{};
            // The data size is the second 64-bit field of ds64, after the RIFF size. It has to be
            // met before the data chunk to take effect there.
            if (file_.Read(body, 16, sizes.data()) == 16) ds64DataSize_ = Le64(sizes.data() + 8);
        }
        return true;
    }

    bool TakeFormat(std::int64_t body, std::uint32_t size) {
        std::array<unsigned char, 26> fields{};
        // 26 bytes reach just past the subformat tag at offset 24; a plain format needs the first
        // 16.
        const std::int64_t wanted = size >= 26 ? 26 : 16;
        // The size is tested first, so a chunk too short to hold a format is reported as such, and
        // a failed read as a file that stops within its header.
        if (size < 16 || file_.Read(body, wanted, fields.data()) != wanted) {
            layout_.problem = size < 16 ? "The fmt chunk is " + std::to_string(size) +
                                              " bytes long; a format needs at least 16."
                                        : HeaderOnly(length_);
            return false;
        }
        layout_.hasFormat = true;
        layout_.formatTag = Le16(fields.data());
        layout_.channels = Le16(fields.data() + 2);
        layout_.sampleRate = Le32(fields.data() + 4);
        layout_.blockAlign = Le16(fields.data() + 12);
        layout_.bits = Le16(fields.data() + 14);
        // WAVE_FORMAT_EXTENSIBLE: the subformat GUID begins with the tag of the format it stands for.
        if (layout_.formatTag == kExtensibleTag)
            layout_.formatTag = wanted == 26 && size >= 40 ? ExtensibleSubformat(body) : 0;
        return true;
    }

    // Gives 0 when the tag cannot be read, which IsPcm does not take for PCM.
    int ExtensibleSubformat(std::int64_t body) const {
        std::array<unsigned char, 2> tag{};
        return file_.Read(body + 24, 2, tag.data()) == 2 ? Le16(tag.data()) : 0;
    }

    void TakeData(std::int64_t body, std::uint32_t size) {
        haveData_ = true;
        std::uint64_t declared = size;
        if (size == kSizeInDs64 && ds64DataSize_ > 0) declared = ds64DataSize_;
        layout_.dataStart = body;
        layout_.dataEnd = length_;
        // The 8 header bytes before body were read, so length_ - body is not negative and the
        // unsigned comparison holds. Past this line the declared size is below the file's length
        // and fits a signed 64-bit value.
        if (declared >= static_cast<std::uint64_t>(length_ - body)) return;
        // The data ends at its declared size only when a chunk really follows it; otherwise the size is
        // not to be trusted and the frames run to the end of the file.
        const std::int64_t end = body + static_cast<std::int64_t>(declared);
        // With body 44 and 1001 declared bytes in a 2000-byte file, end is 1045 and the next
        // header is looked for at 1046. If a printable id stands there the audio ends at 1045,
        // without the pad byte; otherwise it runs to 2000.
        const std::int64_t next = end + static_cast<std::int64_t>(declared & 1u);
        std::array<unsigned char, 4> id{};
        if (next + 8 <= length_ && file_.Read(next, 4, id.data()) == 4 && IsPrintableId(id.data()))
            layout_.dataEnd = end;
    }

    // Leaves the problem empty when both chunks were found and the data holds at least one byte,
    // which is what Found reports.
    void Conclude(bool ranOut) {
        if (!layout_.hasFormat && haveData_) {
            layout_.problem = "The file holds a data chunk but no fmt chunk that describes it.";
        } else if (!haveData_) {
            layout_.problem = ranOut ? HeaderOnly(length_)
                                     : "No data chunk among the first " + std::to_string(kMaxChunks) +
                                           " chunks of the file.";
        } else if (layout_.dataStart >= layout_.dataEnd) {
            // Reached when the data chunk begins right at the end of the file, or declares zero
            // bytes and another chunk follows.
            layout_.problem = HeaderOnly(length_);
        }
    }

    const WavFile& file_;
    const std::int64_t length_;
    WavLayout layout_;
    bool haveData_ = false;
    std::uint64_t ds64DataSize_ = 0;
};

}  // namespace

WavLayout WalkWavChunks(const WavFile& file) {
    return ChunkWalk(file).Run();
}

WavLayout WalkWavChunks(const std::string& path) {
    WavFile file;
    std::string reason;
    if (!file.Open(path, &reason)) {
        WavLayout layout;
        // The offsets and format fields keep their defaults, so callers have to ask Found before
        // using them.
        layout.problem = reason;
        return layout;
    }
    return WalkWavChunks(file);
}

}  // namespace vorn
