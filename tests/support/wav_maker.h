#pragma once
// Generated WAV files for import tests and benchmarks: a standard 44-byte header followed by 16-bit
// little-endian samples (interleaved left, right in stereo).

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace vorn::testing {

inline void PutLe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The 44-byte header. `dataBytes` is what the header declares; the reader does not rely on it.
inline std::string WavHeader(int channels, std::uint32_t rate, int bits, std::uint32_t dataBytes) {
    std::string h = "RIFF";
    PutLe(h, 36 + dataBytes, 4);
    h += "WAVEfmt ";
    PutLe(h, 16, 4);
    PutLe(h, 1, 2);
    PutLe(h, static_cast<std::uint32_t>(channels), 2);
    PutLe(h, rate, 4);
    PutLe(h, rate * static_cast<std::uint32_t>(channels * bits / 8), 4);
    PutLe(h, static_cast<std::uint32_t>(channels * bits / 8), 2);
    PutLe(h, static_cast<std::uint32_t>(bits), 2);
    h += "data";
    PutLe(h, dataBytes, 4);
    return h;
}

// A 16-bit WAV file holding `samples` (interleaved when stereo).
inline std::string MakeWav(const std::vector<std::int16_t>& samples, int channels = 2,
                           std::uint32_t rate = 44100) {
    std::string wav = WavHeader(channels, rate, 16, static_cast<std::uint32_t>(samples.size() * 2));
    for (std::int16_t s : samples) PutLe(wav, static_cast<std::uint16_t>(s), 2);
    return wav;
}

// Stereo frames from two functions of the frame number.
template <typename Left, typename Right>
std::vector<std::int16_t> StereoFrames(std::int64_t frames, Left left, Right right) {
    std::vector<std::int16_t> samples;
    samples.reserve(static_cast<size_t>(frames) * 2);
    for (std::int64_t p = 0; p < frames; ++p) {
        samples.push_back(static_cast<std::int16_t>(left(p)));
        samples.push_back(static_cast<std::int16_t>(right(p)));
    }
    return samples;
}

inline int Sine(std::int64_t p, double hz, double amplitude) {
    return static_cast<int>(
        std::lround(amplitude * std::sin(6.283185307179586 * hz * static_cast<double>(p) / 44100)));
}

// A deterministic noise sample in -amplitude..amplitude.
inline int Noise(std::uint64_t& state, int amplitude) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    const int span = 2 * amplitude + 1;
    return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(span)) - amplitude;
}

// A mix of two sines and noise whose level changes every `stepFrames` frames: music-like test audio.
inline std::vector<std::int16_t> MusicLikeFrames(std::int64_t frames, std::int64_t stepFrames = 30000) {
    std::uint64_t noise = 12345;
    std::vector<std::int16_t> samples;
    samples.reserve(static_cast<size_t>(frames) * 2);
    for (std::int64_t p = 0; p < frames; ++p) {
        const double gain = 0.2 + 0.8 * static_cast<double>((p / stepFrames) % 5) / 4;
        const int l =
            static_cast<int>(gain * (Sine(p, 110, 9000) + Sine(p, 3520, 4000))) + Noise(noise, 3000);
        const int r =
            static_cast<int>(gain * (Sine(p, 220, 8000) + Sine(p, 9000, 3000))) + Noise(noise, 5000);
        samples.push_back(static_cast<std::int16_t>(l));
        samples.push_back(static_cast<std::int16_t>(r));
    }
    return samples;
}

}  // namespace vorn::testing
