#pragma once
// Triangular (TPDF) dither noise of +/-1 step: the difference of two uniform values from a small
// xorshift generator. A fixed seed makes every run write the same bytes.

#include <cstdint>

namespace vorn {

class TpdfNoise {
  public:
    explicit TpdfNoise(std::uint64_t seed) : state_(seed) {}
    double Next() { return Uniform() - Uniform(); }

  private:
    double Uniform() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<double>(state_ >> 11) * 0x1.0p-53;
    }
    std::uint64_t state_;
};

}  // namespace vorn
