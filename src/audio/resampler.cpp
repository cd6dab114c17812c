/*
 * Wraps one soxr stream: the constructor creates it, Process pushes frames through and appends
 * what comes out, and a null input drains the tail. Failures are kept as text in error_ instead of
 * thrown.
 */
#include "audio/resampler.h"

#include <soxr.h>

namespace vorn {

Resampler::Resampler(double inRate, double outRate, int channels, int threads)
    : channels_(channels), ratio_(outRate / inRate) {
    soxr_error_t error = nullptr;
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    const soxr_runtime_spec_t runtime = soxr_runtime_spec(static_cast<unsigned>(threads));
    soxr_t soxr =
        soxr_create(inRate, outRate, static_cast<unsigned>(channels), &error, &io, &quality, &runtime);
    // soxr_ stays null on this path, which makes each later Process call return false.
    if (error) {
        error_ = error;
        if (soxr) soxr_delete(soxr);
        return;
    }
    soxr_ = soxr;
}

Resampler::~Resampler() {
    if (soxr_) soxr_delete(static_cast<soxr_t>(soxr_));
}

bool Resampler::Process(const float* in, std::int64_t frames, std::vector<float>& out) {
    if (!soxr_) return false;
    soxr_t soxr = static_cast<soxr_t>(soxr_);
    const bool draining = in == nullptr;
    // Room in frames for one pass: 1000 frames from 44100 to 48000 Hz get 1088 + 1024 = 2112. A
    // drain with 0 frames gets 1024 and loops if that fills up.
    size_t room = static_cast<size_t>(static_cast<double>(frames) * ratio_) + 1024;
    size_t consumed = 0;
    for (;;) {
        const size_t start = out.size();
        out.resize(start + room * static_cast<size_t>(channels_));
        size_t written = 0;
        size_t used = 0;
        const soxr_error_t error = soxr_process(
            soxr, draining ? nullptr : in + consumed * static_cast<size_t>(channels_),
            draining ? 0 : static_cast<size_t>(frames) - consumed, &used, out.data() + start, room, &written);
        // Trims to what was written before looking at the error, so no unwritten tail stays in the
        // output.
        out.resize(start + written * static_cast<size_t>(channels_));
        if (error) {
            error_ = error;
            return false;
        }
        consumed += used;
        // Input left over, or a drain that filled its room: go on until all is out. A call that took and
        // gave nothing will not do better the next time.
        if (draining ? written < room : consumed >= static_cast<size_t>(frames)) return true;
        if (used == 0 && written == 0) return true;
    }
}

}  // namespace vorn
