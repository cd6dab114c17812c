#pragma once
// Audio files of other formats, depths and rates for the converter tests, written with libsndfile from
// float samples in -1 .. 1 (interleaved when stereo).

#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace vorn::testing {

inline SNDFILE* OpenForWriting(const std::string& path, int format, int rate, int channels) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    return sf_open(path.c_str(), SFM_WRITE, &info);
}

// Writes `samples` as `format` (for example SF_FORMAT_WAV | SF_FORMAT_PCM_24). Float samples go into
// float files as they are (values beyond +/-1 included) and into integer files scaled by the largest
// positive value. Returns false on failure.
inline bool WriteAudio(const std::string& path, int format, int rate, int channels,
                       const std::vector<float>& samples) {
    SNDFILE* file = OpenForWriting(path, format, rate, channels);
    if (!file) return false;
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    const sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels;
    const bool ok = sf_writef_float(file, samples.data(), frames) == frames;
    return sf_close(file) == 0 && ok;
}

// Writes 16-bit sample values exactly, in any integer or float format: as 32-bit integers (value << 16),
// which every integer depth keeps whole, or into float files as value / 32768.
// Every sample of an audio file as floats (frames interleaved); empty when it cannot be read.
inline std::vector<float> ReadFloats(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) return {};
    std::vector<float> samples(static_cast<size_t>(info.frames * info.channels));
    sf_readf_float(file, samples.data(), info.frames);
    sf_close(file);
    return samples;
}

inline bool WriteAudio16(const std::string& path, int format, int rate, int channels,
                         const std::vector<std::int16_t>& samples) {
    SNDFILE* file = OpenForWriting(path, format, rate, channels);
    if (!file) return false;
    const sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels;
    bool ok = false;
    const int subtype = format & SF_FORMAT_SUBMASK;
    if (subtype == SF_FORMAT_FLOAT || subtype == SF_FORMAT_DOUBLE) {
        std::vector<double> scaled;
        for (std::int16_t s : samples) scaled.push_back(s / 32768.0);
        ok = sf_writef_double(file, scaled.data(), frames) == frames;
    } else {
        std::vector<int> wide;
        for (std::int16_t s : samples) wide.push_back(static_cast<int>(static_cast<std::uint32_t>(s) << 16));
        ok = sf_writef_int(file, wide.data(), frames) == frames;
    }
    return sf_close(file) == 0 && ok;
}

// A stereo sine of `hz` at `rate` (the same tone on both channels, `amplitude` of full scale).
inline std::vector<float> StereoSine(double hz, int rate, double seconds, double amplitude) {
    const auto frames = static_cast<std::int64_t>(seconds * rate);
    std::vector<float> samples;
    samples.reserve(static_cast<size_t>(frames) * 2);
    for (std::int64_t p = 0; p < frames; ++p) {
        const auto value =
            static_cast<float>(amplitude * std::sin(6.283185307179586 * hz * static_cast<double>(p) / rate));
        samples.push_back(value);
        samples.push_back(value);
    }
    return samples;
}

// The 16-bit samples after the 44-byte header of a WAV file's bytes.
inline std::vector<std::int16_t> Samples16(const std::string& wav) {
    std::vector<std::int16_t> samples;
    for (size_t i = 44; i + 1 < wav.size(); i += 2)
        samples.push_back(static_cast<std::int16_t>(static_cast<std::uint16_t>(
            static_cast<unsigned char>(wav[i]) | (static_cast<unsigned char>(wav[i + 1]) << 8))));
    return samples;
}

}  // namespace vorn::testing
