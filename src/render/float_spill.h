#pragma once
// A working file of interleaved float frames that a render writes once and reads back as often as it
// needs: the equalized mix with its limiter peaks, so that each pass of the loudness loop runs only the
// gain, the limiter's gain and the meters. The file is the render's own (no header, this machine's float
// layout) and is removed when the spill is destroyed, whatever happened.

#include <cstdint>
#include <cstdio>
#include <string>

namespace vorn {

class FloatSpill {
  public:
    FloatSpill() = default;
    ~FloatSpill();
    FloatSpill(const FloatSpill&) = delete;
    FloatSpill& operator=(const FloatSpill&) = delete;

    // Creates (or empties) `path` for frames of `width` floats. False with Error().
    bool Create(const std::string& path, int width);
    // Appends `frames` frames. False with Error() (a full disk).
    bool Write(const float* frames, std::int64_t count);
    // Ends the writing and starts reading from the first frame. False with Error().
    bool Rewind();
    // Reads up to `count` frames into `frames`; returns the frames read (0 at the end, -1 on an error).
    std::int64_t Read(float* frames, std::int64_t count);
    std::int64_t Frames() const { return frames_; }
    int Width() const { return width_; }
    const std::string& Error() const { return error_; }

  private:
    void Close();

    std::FILE* file_ = nullptr;
    std::string path_;
    std::string error_;
    int width_ = 0;
    std::int64_t frames_ = 0;
};

}  // namespace vorn
