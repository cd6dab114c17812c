#pragma once
// The Firium band gains: for each band, the mean EQ Final of the two table rows around its frequency.

#include "exports/firium_template.h"

namespace vorn {

class SpectrumTable;

// For band frequency f, the rows scanned upwards from row 1 by their `EQF` frequency text: the last row
// below f + 0.1 is the lower row, the first row above f + 0.1 the upper row (a row exactly at f + 0.1 is
// neither). Each gain is the mean of "EQF Left" / "EQF Right" over lower..upper.
void CalcFiriumGains(const SpectrumTable& table, const FiriumGains& freqs, FiriumGains& left,
                     FiriumGains& right);

}  // namespace vorn
