/*
 * Builds a whole stereo float WAV as a byte string, header first and then interleaved samples.
 * StereoFloatWavBytes works out the sizes before it writes, because they stand ahead of their
 * data, while InfoChunk supplies the optional comment chunk and PutLittle writes each number low
 * byte first.
 */
#include "exports/float_wav.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace vorn {
namespace {

void PutLittle(std::string& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// "LIST" "INFO" "ICMT" with the comment ended by a zero byte and padded to an even length.
std::string InfoChunk(const std::string& comment) {
    if (comment.empty()) return "";
    std::string text = comment + '\0';
    // The padding counts in the LIST size but not in the ICMT size: "ab" gives three bytes with
    // its zero, padded to four, so ICMT says 3 and LIST says 4 + 8 + 4 = 16.
    if (text.size() % 2 != 0) text += '\0';
    std::string chunk = "LIST";
    PutLittle(chunk, static_cast<std::uint32_t>(4 + 8 + text.size()), 4);
    chunk += "INFOICMT";
    PutLittle(chunk, static_cast<std::uint32_t>(comment.size() + 1), 4);
    return chunk + text;
}

}  // namespace

std::string StereoFloatWavBytes(const std::vector<double>& left, const std::vector<double>& right,
                                int sampleRate, const std::string& comment) {
    const std::uint32_t frames = static_cast<std::uint32_t>(std::max(left.size(), right.size()));
    const std::uint32_t dataBytes = frames * 8;
    const std::string info = InfoChunk(comment);
    std::string bytes;
    bytes.reserve(58 + info.size() + dataBytes);
    bytes += "RIFF";
    // Everything after this size field: "WAVE" 4, fmt chunk 26, fact chunk 12, the comment chunk,
    // the data header 8 and the samples. Two frames without a comment give 50 + 16 = 66, in a file
    // of 74 bytes.
    PutLittle(bytes, static_cast<std::uint32_t>(4 + 26 + 12 + info.size() + 8 + dataBytes), 4);
    bytes += "WAVEfmt ";
    PutLittle(bytes, 18, 4);                                          // fmt chunk with cbSize
    PutLittle(bytes, 3, 2);                                           // IEEE float
    PutLittle(bytes, 2, 2);                                           // channels
    PutLittle(bytes, static_cast<std::uint32_t>(sampleRate), 4);      // frames per second
    PutLittle(bytes, static_cast<std::uint32_t>(sampleRate) * 8, 4);  // bytes per second
    PutLittle(bytes, 8, 2);                                           // bytes per frame
    PutLittle(bytes, 32, 2);                                          // bits per sample
    PutLittle(bytes, 0, 2);                                           // no extension
    bytes += "fact";
    PutLittle(bytes, 4, 4);
    PutLittle(bytes, frames, 4);
    bytes += info;
    bytes += "data";
    PutLittle(bytes, dataBytes, 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double l = i < left.size() ? left[i] : 0.0;
        const double r = i < right.size() ? right[i] : 0.0;
        PutLittle(bytes, std::bit_cast<std::uint32_t>(static_cast<float>(l)), 4);
        PutLittle(bytes, std::bit_cast<std::uint32_t>(static_cast<float>(r)), 4);
    }
    return bytes;
}

}  // namespace vorn
