/*
 * Takes a meter's figures over into a StandardLoudness and words them for display. FiguresOfMeter
 * reads each side's peaks and joins them with Larger; LoudnessSummary passes its figures, with the
 * PLR worked out on the spot, through LoudnessText, where an absent value becomes "n/a".
 */
#include "dynamics/loudness_figures_standard.h"

#include <algorithm>
#include <cstdio>

#include "audio/loudness_meter.h"

namespace vorn {
namespace {

// An absent side drops out instead of counting as 0, which would beat a real peak of -1.5; both
// absent give no value.
std::optional<double> Larger(const std::optional<double>& a, const std::optional<double>& b) {
    if (!a) return b;
    if (!b) return a;
    return std::max(*a, *b);
}

}  // namespace

std::optional<double> StandardLoudness::Plr() const {
    if (!truePeak || !integrated) return std::nullopt;
    return *truePeak - *integrated;
}

StandardLoudness FiguresOfMeter(const LoudnessMeter& meter) {
    StandardLoudness f;
    f.measured = true;
    f.integrated = meter.IntegratedLoudness();
    f.range = meter.LoudnessRange();
    f.maxMomentary = meter.MaxMomentaryLoudness();
    f.maxShortTerm = meter.MaxShortTermLoudness();
    // One channel has no index 1, so both sides then read channel 0.
    const int right = meter.Channels() > 1 ? 1 : 0;
    f.samplePeakLeft = meter.SamplePeak(0);
    f.samplePeakRight = meter.SamplePeak(right);
    f.truePeakLeft = meter.TruePeak(0);
    f.truePeakRight = meter.TruePeak(right);
    f.samplePeak = Larger(f.samplePeakLeft, f.samplePeakRight);
    f.truePeak = Larger(f.truePeakLeft, f.truePeakRight);
    return f;
}

std::string LoudnessSummary(const StandardLoudness& f) {
    return "integrated " + LoudnessText(f.integrated) + " LUFS, range " + LoudnessText(f.range) +
           " LU, true peak " + LoudnessText(f.truePeak) + " dBTP, PLR " + LoudnessText(f.Plr()) + " dB";
}

std::string LoudnessText(const std::optional<double>& value) {
    if (!value) return "n/a";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", *value + 0.0);  // + 0.0: no "-0.00"
    // The sum above clears an exact negative zero, but -0.004 still rounds to "-0.00" and is
    // caught here.
    if (std::string(text) == "-0.00") return "0.00";
    return text;
}

}  // namespace vorn
