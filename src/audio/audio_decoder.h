#pragma once
// Audio files of any format libsndfile reads (WAV incl. extensible and RF64, AIFF, FLAC, Ogg Vorbis, Opus,
// MP3), handed out as interleaved float frames in blocks. Integer samples come out scaled to -1 .. 1
// (a 16-bit sample s as s / 32768, exactly); float files come out as they are stored, values beyond
// +/-1 included.

#include <cstdint>
#include <string>

namespace vorn {

// What the decoder tells of a file before anything is read.
struct AudioFileInfo {
    int channels = 0;
    int sampleRate = 0;
    std::int64_t frames = 0;  // frames the file declares (may be 0 for a stream that does not say)
    std::string container;    // "WAV", "AIFF", "FLAC", "OGG", "MP3", ...
    std::string depth;        // "8", "16", "24", "32", "float", "double", "Vorbis", "Opus", "MP3"
    bool wav16 = false;       // a 16-bit integer PCM WAV
};

// "FLAC, 24-bit, 48000 Hz" style description of a file's format.
std::string DescribeAudioFormat(const AudioFileInfo& info);

class AudioDecoder {
  public:
    AudioDecoder() = default;
    ~AudioDecoder();
    AudioDecoder(const AudioDecoder&) = delete;
    AudioDecoder& operator=(const AudioDecoder&) = delete;

    // Opens `path` for reading. Refuses anything but a regular file (a pipe or a device never blocks the
    // caller), files libsndfile cannot read, and absurd headers: no channels, more than 2 channels, a
    // sample rate outside 1000 .. 768000 Hz. Returns false with the reason in Error().
    bool Open(const std::string& path);
    const AudioFileInfo& Info() const { return info_; }
    const std::string& Error() const { return error_; }

    // Reads up to `frames` frames into `out` (room for frames * channels floats). Returns the frames read;
    // 0 at the end of the file. A read error returns what was read before it and sets Error().
    std::int64_t Read(float* out, std::int64_t frames);

    // Moves to frame `frame` (0 .. the declared frames) so that the next Read starts there. False with the
    // reason in Error() when the file cannot seek there.
    bool Seek(std::int64_t frame);

  private:
    void* file_ = nullptr;  // SNDFILE*
    AudioFileInfo info_;
    std::string error_;
};

// Only the facts of a file (Open then close). False with `error` when the decoder refuses it.
bool ProbeAudioFile(const std::string& path, AudioFileInfo& info, std::string& error);

}  // namespace vorn
