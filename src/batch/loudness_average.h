#pragma once
// The loudness figures of an average of analyzer files, made from the figures of its members so that an
// averaged reference set still gives a loudness goal:
//   - integrated loudness: the weighted mean in the power domain, 10 log10(sum w 10^(L/10) / sum w), so a
//     louder member counts as much as it sounds louder (two members at -10 and -20 LUFS give -12.6);
//   - loudness range: the weighted mean of the members' ranges, in LU;
//   - maximum momentary and short-term loudness, sample and true peaks (overall, left, right): the highest
//     of the members, as a limiter set for the set has to hold all of them.
// Members without a loudness block add nothing; a figure no member could measure stays "n/a"; an average
// none of whose members carries a block has none either (`measured` false).

#include "dynamics/loudness_figures_standard.h"

namespace vorn {

class LoudnessAverage {
  public:
    // Adds one member with its weight (above 0; a weight of 0 or less adds nothing).
    void Add(const StandardLoudness& member, double weight);
    // The figures of the members added so far.
    StandardLoudness Result() const;
    // How many members carried a loudness block.
    int Members() const { return members_; }

  private:
    int members_ = 0;
    double powerSum_ = 0, powerWeight_ = 0;  // integrated loudness, as weighted power
    double rangeSum_ = 0, rangeWeight_ = 0;
    StandardLoudness highest_;  // the highest of each maximum and peak
};

}  // namespace vorn
