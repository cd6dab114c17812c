#pragma once
// Writes interleaved float frames as a WAV (16 or 24-bit integer, 32-bit float) or FLAC (16 or 24-bit)
// file through libsndfile, into a temporary file beside the target that Commit() renames into place
// (core/atomic_file.h): a failed write, a full disk included, leaves no file and an existing target as it
// was. Integer depths get TPDF dither of +/-1 step (a fixed-seed generator, so a render is the same every
// time) and are limited to the depth's range, the limited samples counted.

#include <cstdint>
#include <memory>
#include <string>

namespace vorn {

enum class SampleDepth { kInt16, kInt24, kFloat32 };

struct OutputFormat {
    bool flac = false;  // else WAV
    SampleDepth depth = SampleDepth::kInt24;
};

// The format a path asks for by its extension (".wav" or ".flac", any case); false for other names.
bool OutputFormatForPath(const std::string& path, OutputFormat& format);

class AudioFileWriter {
  public:
    AudioFileWriter();
    ~AudioFileWriter();
    AudioFileWriter(const AudioFileWriter&) = delete;
    AudioFileWriter& operator=(const AudioFileWriter&) = delete;

    // Creates the temporary file. False with Error() (a FLAC file of float samples is refused).
    bool Open(const std::string& path, int channels, int rate, const OutputFormat& format);
    // Dithers and quantizes `frames` frames in place (so they hold exactly what the file holds, at full
    // scale 1.0) and writes them. False with Error().
    bool Write(float* interleaved, std::int64_t frames);
    // Finishes the file and puts it in place. False with Error(); nothing is left then.
    bool Commit();
    const std::string& Error() const { return error_; }
    std::int64_t ClippedSamples() const { return clipped_; }

  private:
    struct Output;
    std::unique_ptr<Output> output_;
    std::string error_;
    std::int64_t clipped_ = 0;
};

}  // namespace vorn
