#pragma once
// The compression advice as texts: the JSON value of `vorn compare --json` ("DynamicsAdvice"), the text
// export a user types into any multiband compressor, the rows of the Multiband tab's "Dynamics" grid and
// the lines of the report. Numbers with a point in every locale.

#include <array>
#include <string>
#include <vector>

#include "dynamics/dynamics_advice.h"

namespace vorn {

// [{"Band":"Low","LowHz":20,"HighHz":120,"Compress":true,"MixSpreadDB":..,"ReferenceSpreadDB":..,
//   "ThresholdDB":..,"Ratio":..,"KneeDB":..,"AttackMs":..,"ReleaseMs":..,"MakeupDB":..}, ...]; a band
// left alone has a ratio of 1 and null threshold and make-up.
std::string DynamicsAdviceJson(const DynamicsAdvice& advice);

// The export: a heading with the two files' names and where the ratios come from (corrected on the mix's
// audio at `correctedOn`, or, when that is "", kDynamicsEstimateNote), then one paragraph per band.
std::string DynamicsAdviceText(const DynamicsAdvice& advice, const std::string& mixName,
                               const std::string& referenceName, double amountPercent,
                               const std::string& correctedOn);

// The grid: a heading row ("Band", "Mix Spread dB", "Ref Spread dB", "Threshold dB", "Ratio", "Knee dB",
// "Attack ms", "Release ms", "Make-up dB") and one row per band; a band left alone reads "no compression"
// in the threshold column and the figure that says why in the ratio column, or, at an amount of 0 %,
// "no compression (amount 0 %)" alone.
std::vector<std::vector<std::string>> DynamicsAdviceRows(const DynamicsAdvice& advice,
                                                         double amountPercent = 100);

// One line per band of what the preview's compressors did: average and largest gain reduction.
std::vector<std::string> DynamicsReductionLines(const DynamicsAdvice& advice,
                                                const std::array<BandReduction, kDynamicsBands>& reductions);

}  // namespace vorn
