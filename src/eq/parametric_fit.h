#pragma once
// A few parametric EQ filters (peaking, low shelf, high shelf: the RBJ cookbook biquads at 44.1 kHz)
// fitted to an EQ curve from 20 Hz to 20 kHz, and their text in the "Preamp: / Filter N: ON PK ..."
// form that common equalizers read.
//
// The fit adds one filter at a time and then moves every filter's frequency, gain and Q while that
// lowers the RMS error. It works on the values as printed (0.1 Hz, 0.01 dB, 0.001 of Q), so the error
// printed is the error of the filters printed, and the filters of a fit with N filters begin as the
// result of the fit with N - 1: more filters never give a larger error.

#include <string>
#include <vector>

namespace vorn {

enum class FilterKind { kPeak, kLowShelf, kHighShelf };

struct ParametricFilter {
    FilterKind kind = FilterKind::kPeak;
    double freqHz = 1000;
    double gainDb = 0;
    double q = 1;
};

inline constexpr double kParametricSampleRate = 44100;
inline constexpr int kMaxParametricFilters = 31;

// The filter's response in dB at `freqHz` (RBJ cookbook biquad at 44.1 kHz).
double FilterResponseDb(const ParametricFilter& filter, double freqHz);

struct ParametricFit {
    std::vector<ParametricFilter> filters;
    double preampDb = 0;    // minus the largest boost of the summed filters over the fitted rows, at most 0
    double rmsErrorDb = 0;  // over the fitted rows, summed filters against the curve
};

// Fits up to `maxFilters` (1..31) filters to the rows of the curve between 20 Hz and 20 kHz.
ParametricFit FitParametricFilters(const std::vector<double>& freqHz, const std::vector<double>& gainDb,
                                   int maxFilters);

// "Preamp: X dB", one "Filter N: ON PK Fc F Hz Gain G dB Q Q" line per filter (LSC/HSC for shelves),
// then "# RMS error E dB", each line ended by "\n".
std::string ParametricText(const ParametricFit& fit);

}  // namespace vorn
