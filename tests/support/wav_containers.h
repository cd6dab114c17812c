#pragma once
// WAV files laid out as other writers lay them out: chunks before and after the audio data (LIST, bext,
// JUNK), an extensible fmt chunk, odd-sized chunks with their pad byte, RF64 with its ds64 sizes. Each
// holds the same 16-bit frames as the plain 44-byte file MakeWav writes.

#include <cstdint>
#include <string>
#include <vector>

#include "support/wav_maker.h"

namespace vorn::testing {

struct RiffChunk {
    std::string id;
    std::string body;
};

// A RIFF WAVE file of `chunks` in order; odd-sized bodies get their pad byte.
inline std::string RiffWave(const std::vector<RiffChunk>& chunks, const std::string& magic = "RIFF") {
    std::string body = "WAVE";
    for (const RiffChunk& chunk : chunks) {
        body += chunk.id;
        PutLe(body, static_cast<std::uint32_t>(chunk.body.size()), 4);
        body += chunk.body;
        if (chunk.body.size() % 2 == 1) body.push_back('\0');
    }
    std::string file = magic;
    PutLe(file, static_cast<std::uint32_t>(body.size()), 4);
    return file + body;
}

// The 16-byte PCM fmt body.
inline std::string PcmFormat(int channels, std::uint32_t rate = 44100, int bits = 16) {
    return WavHeader(channels, rate, bits, 0).substr(20, 16);
}

// The 40-byte WAVE_FORMAT_EXTENSIBLE fmt body with the PCM subformat.
inline std::string ExtensiblePcmFormat(int channels, std::uint32_t rate = 44100, int bits = 16) {
    std::string fmt = PcmFormat(channels, rate, bits);
    fmt[0] = '\xFE';
    fmt[1] = '\xFF';
    PutLe(fmt, 22, 2);                                // extension size
    PutLe(fmt, static_cast<std::uint32_t>(bits), 2);  // valid bits
    PutLe(fmt, channels == 1 ? 4u : 3u, 4);           // channel mask
    const unsigned char guid[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                    0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    fmt.append(reinterpret_cast<const char*>(guid), 16);
    return fmt;
}

// The sample bytes of a plain file made by MakeWav (everything after its 44-byte header).
inline std::string SampleBytes(const std::vector<std::int16_t>& samples) {
    return MakeWav(samples).substr(44);
}

// An INFO list as ffmpeg writes it before the data (34 bytes: a 78-byte header in all).
inline RiffChunk EncoderList() {
    std::string info = "INFOISFT";
    PutLe(info, 14, 4);
    info += std::string("Lavf60.16.100") + '\0';
    return {"LIST", info};
}

// RF64: the sizes in a ds64 chunk, 0xFFFFFFFF in the RIFF and data size fields.
inline std::string Rf64Wave(const std::string& format, const std::string& samples) {
    std::string ds64;
    PutLe(ds64, 0, 4);
    PutLe(ds64, 0, 4);  // RIFF size: not read
    PutLe(ds64, static_cast<std::uint32_t>(samples.size()), 4);
    PutLe(ds64, 0, 4);
    PutLe(ds64, 0, 4);
    PutLe(ds64, 0, 4);  // sample count
    PutLe(ds64, 0, 4);  // table length
    std::string file = RiffWave({{"ds64", ds64}, {"fmt ", format}}, "RF64");
    file.replace(4, 4, std::string(4, '\xFF'));
    file += "data";
    PutLe(file, 0xFFFFFFFFu, 4);
    return file + samples;
}

struct NamedWav {
    const char* name;
    std::string file;
};

// The same stereo `samples` in every layout the readers must understand; the first is the plain file.
inline std::vector<NamedWav> WavContainers(const std::vector<std::int16_t>& samples) {
    const std::string pcm = PcmFormat(2);
    const std::string data = SampleBytes(samples);
    return {
        {"plain", MakeWav(samples)},
        {"list", RiffWave({{"fmt ", pcm}, EncoderList(), {"data", data}})},
        {"bext", RiffWave({{"bext", std::string(602, 'b')}, {"fmt ", pcm}, {"data", data}})},
        {"junk", RiffWave({{"JUNK", std::string(8000, '\0')}, {"fmt ", pcm}, {"data", data}})},
        {"extensible", RiffWave({{"fmt ", ExtensiblePcmFormat(2)}, {"data", data}})},
        {"trailing", RiffWave({{"fmt ", pcm}, {"data", data}, {"LIST", std::string(26, 't')}})},
        {"odd", RiffWave({{"fmt ", pcm}, {"odd ", "abcde"}, {"data", data}, {"id3 ", "xyz"}})},
        {"rf64", Rf64Wave(pcm, data)},
    };
}

}  // namespace vorn::testing
