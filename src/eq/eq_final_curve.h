#pragma once
// The EQ Final as a curve for the exports and the rendered preview: rows 1..1000 of the Frequency, Left
// and Right EQF cells, multiplied by the amount of the "Amount %" box.

#include <optional>
#include <vector>

namespace vorn {

struct Workspace;

struct EqCurve {
    std::vector<double> freqHz;  // ascending
    std::vector<double> left;    // dB
    std::vector<double> right;   // dB

    std::vector<double> Mono() const;  // (left + right) / 2
};

// Nothing while no EQ Final is loaded (its caption says so) or while its rows hold no frequencies.
std::optional<EqCurve> EqFinalAtAmount(Workspace& ws);

// The curve's gain at `freqHz`, interpolated on a logarithmic frequency axis between the rows and held
// flat beyond the first and the last row. `freqs` ascending and as long as `gainsDb`, not empty.
double GainAt(const std::vector<double>& freqs, const std::vector<double>& gainsDb, double freqHz);

}  // namespace vorn
