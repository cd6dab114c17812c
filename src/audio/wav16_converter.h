#pragma once
// Converts any audio file the decoder reads into a 16-bit PCM WAV file at 44100 Hz with the standard
// 44-byte header: resampled (libsoxr, high quality) when the rate differs, each sample rounded to the
// nearest step (ties to even), limited to -32768 .. 32767 with the limited samples counted. Mono stays
// mono and stereo stays stereo. Without dither the result is the same on every run; with dither, TPDF
// noise of +/-1 step is added before rounding. Streams in blocks: memory does not grow with the file.

#include <cstdint>
#include <functional>
#include <string>

#include "audio/audio_decoder.h"

namespace vorn {

constexpr int kAnalysisRate = 44100;

struct ConversionOptions {
    bool dither = false;
    int resamplerThreads = 0;  // 0: one per core
    // Called now and then with the part done (0 .. 1); returns false to stop the conversion.
    std::function<bool(double)> progress;
};

struct ConversionResult {
    bool ok = false;
    std::string error;    // the reason, when not ok
    AudioFileInfo input;  // the file read (valid once it could be opened)
    std::int64_t framesWritten = 0;
    std::int64_t clippedSamples = 0;
};

// Writes `outPath` atomically; on any failure nothing is written and an existing file stays as it was.
ConversionResult ConvertToWav16(const std::string& inPath, const std::string& outPath,
                                const ConversionOptions& options = {});

// Where a conversion of `input` goes in `folder` (ending in "/"): NAME.wav for NAME.ext, or
// NAME-16bit.wav when that would be the input itself.
std::string ConvertedWavPath(const std::string& input, const std::string& folder);

// The 44-byte header of a 16-bit PCM WAV file at `rate` holding `dataBytes` bytes of samples.
std::string Wav16Header(int channels, int rate, std::uint32_t dataBytes);

}  // namespace vorn
