#include "analysis/profile_dynamics_pass.h"

#include <algorithm>
#include <array>
#include <future>
#include <limits>

#include "analysis/tonal_profile_meter.h"
#include "audio/block_spectra.h"
#include "dynamics/band_dynamics_meter.h"
#include "dynamics/band_split.h"

namespace vorn {
namespace {

// A part of the file for the band split: it reads frames [read, readEnd), measures the band dynamics of
// the split's output from `skip` frames after `read` on, at most `keep` frames, and hands the profile the
// windows whose new frames start in [profileFrom, profileTo).
struct SplitSpan {
    std::int64_t read = 0, readEnd = 0;
    std::int64_t skip = 0, keep = std::numeric_limits<std::int64_t>::max();
    std::int64_t profileFrom = 0, profileTo = std::numeric_limits<std::int64_t>::max();
};

void MeasureSpan(const FrameReader& read, const SplitSpan& span, BandDynamicsMeter& meter,
                 TonalProfileMeter& tonal) {
    meter.Limit(span.skip, span.keep);
    std::int64_t blockStart = span.read;
    meter.TakeSpectra([&](const BlockSpectra& spectra, std::int64_t audio) {
        if (blockStart >= span.profileFrom && blockStart < span.profileTo)
            tonal.AddSpectra(spectra.Spectrum(0), spectra.Spectrum(1), audio);
        blockStart += spectra.Block();
    });
    read(span.read, span.readEnd - span.read,
         [&](const float* samples, std::int64_t got) { meter.AddFrames(samples, got); });
    meter.EndInput();
}

// Files this long or longer are measured in two halves on two threads.
constexpr double kHalvesFromSeconds = 30;

// The two halves of a file of `frames` frames: they measure what one pass over it measures, window for
// window. The first reads on past the middle until its last window and its last profile window are whole;
// the second starts four split blocks early on the split's block grid, so its split has settled and its
// transforms are those of one pass, and measures from the three hops before the middle's hop on, which the
// windows ending after the middle span.
std::array<SplitSpan, 2> Halves(std::int64_t frames, std::int64_t block, const BandDynamicsMeter& meter,
                                std::int64_t latency) {
    const std::int64_t half = frames / 2;
    const std::int64_t seam = (half + block - 1) / block * block;  // profile windows start here or later
    const std::int64_t to = meter.HopAtOrAfter(half);              // dynamics hops from here on
    SplitSpan first{0, std::min(frames, std::max(seam, to + latency)), 0, to, 0, seam};
    const std::int64_t start = seam - 4 * block;
    const std::int64_t lead = (BandDynamicsMeter::kHopsPerWindow - 1) * meter.HopFrames();
    SplitSpan second{start,
                     frames,
                     to - lead - start,
                     std::numeric_limits<std::int64_t>::max(),
                     seam,
                     std::numeric_limits<std::int64_t>::max()};
    return {first, second};
}

}  // namespace

ProfileAndDynamics MeasureProfileAndDynamics(const FrameReader& read, std::int64_t frames, int channels,
                                             double rate, bool inHalves) {
    ProfileAndDynamics measured;
    TonalProfileMeter tonal(channels, rate);
    if (static_cast<double>(frames) < kDynamicsWindowSeconds * rate) {
        read(0, frames, [&](const float* samples, std::int64_t got) { tonal.AddFrames(samples, got); });
        measured.profile = tonal.Result();
        return measured;
    }
    BandDynamicsMeter meter(channels, rate);
    if (!inHalves || static_cast<double>(frames) < kHalvesFromSeconds * rate) {
        MeasureSpan(read, {0, frames}, meter, tonal);
    } else {
        const std::array<SplitSpan, 2> halves =
            Halves(frames, tonal.HopFrames(), meter, BandSplitTaps(rate) / 2);
        TonalProfileMeter laterTonal(channels, rate);
        BandDynamicsMeter later(channels, rate);
        std::future<void> second =
            std::async(std::launch::async, [&] { MeasureSpan(read, halves[1], later, laterTonal); });
        MeasureSpan(read, halves[0], meter, tonal);
        second.get();
        meter.Append(later);
        tonal.Append(laterTonal);
    }
    measured.profile = tonal.Result();
    measured.dynamics = meter.Finish();
    return measured;
}

}  // namespace vorn
