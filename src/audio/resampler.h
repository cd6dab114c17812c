#pragma once
// Streaming sample-rate conversion of interleaved float frames with libsoxr's high-quality recipe (the
// quality of `sox ... rate -h`). Output follows input with the resampler's delay removed, so a whole file
// fed in and drained comes out at round(frames * outRate / inRate) frames.

#include <cstdint>
#include <string>
#include <vector>

namespace vorn {

class Resampler {
  public:
    // `threads`: worker threads the resampler may use (0: one per core).
    Resampler(double inRate, double outRate, int channels, int threads = 0);
    ~Resampler();
    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;

    // "" when the resampler could be made, else the library's reason.
    const std::string& Error() const { return error_; }

    // Converts `frames` input frames (nullptr and 0 to drain at the end) and appends the output frames to
    // `out`. Returns false on a resampler error.
    bool Process(const float* in, std::int64_t frames, std::vector<float>& out);

  private:
    void* soxr_ = nullptr;  // soxr_t
    int channels_;
    double ratio_;
    std::string error_;
};

}  // namespace vorn
