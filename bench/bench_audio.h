#pragma once
// Audio helpers of the matching benchmarks: generated stereo 44.1 kHz frames written as a float WAV the
// program renders from, and their tonal profile as the import measures it.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/tonal_profile_meter.h"
#include "render/audio_file_writer.h"

namespace vorn::bench {

inline constexpr int kBenchRate = 44100;

inline bool WriteFloatWav(const std::string& path, const std::vector<float>& frames) {
    AudioFileWriter writer;
    if (!writer.Open(path, 2, kBenchRate, {false, SampleDepth::kFloat32})) return false;
    std::vector<float> copy = frames;  // the writer may change what it is given
    return writer.Write(copy.data(), static_cast<std::int64_t>(copy.size() / 2)) && writer.Commit();
}

inline TonalProfile ProfileOf(const std::vector<float>& frames, double gateDb = kProfileGateDb) {
    TonalProfileMeter meter(2, kBenchRate, gateDb);
    meter.AddFrames(frames.data(), static_cast<std::int64_t>(frames.size() / 2));
    return meter.Result();
}

}  // namespace vorn::bench
