#pragma once
// Meters that analyse blocks of a fixed size take interleaved frames (1 or 2 channels) into a pending
// buffer of sample pairs in runs, not sample by sample.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vorn {

// Appends frames of `in` (`channels` 1 or 2; a mono frame is its own left and right) to `pending` as the
// pairs `pair(left, right, out)` writes into out[0] and out[1], until `pending` holds `full` samples or
// the frames run out. Returns the frames taken.
template <typename Pair>
std::int64_t AppendStereoRun(std::vector<float>& pending, size_t full, const float* in, int channels,
                             std::int64_t frames, Pair pair) {
    const auto room = static_cast<std::int64_t>((full - pending.size()) / 2);
    const std::int64_t take = std::min(room, frames);
    const size_t end = pending.size();
    pending.resize(end + static_cast<size_t>(2 * take));
    float* out = pending.data() + end;
    for (std::int64_t f = 0; f < take; ++f)
        pair(in[f * channels], in[f * channels + channels - 1], out + 2 * f);
    return take;
}

// The pair the band meters and the tonal profile take: Mid ((L + R) / 2) and Side ((L - R) / 2).
inline void MidSidePair(float left, float right, float* out) {
    out[0] = 0.5f * (left + right);
    out[1] = 0.5f * (left - right);
}

}  // namespace vorn
