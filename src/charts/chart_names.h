#pragma once
// Control names, fixed captions and trace colours shared by the chart procedures.

#include "core/color.h"

namespace vorn::chart {

inline constexpr const char* kSpectrum = "PicDSP";
inline constexpr const char* kEqSuggestion = "PicEQ";
inline constexpr const char* kEqSuggestionDisplay = "PicEQ1";
inline constexpr const char* kEqFinal = "PicEQ2";
inline constexpr const char* kMultiband = "PicEQ3";
inline constexpr const char* kSignals = "PicSig";
inline constexpr const char* kGraphicEq = "PicBD";

inline constexpr const char* kSourceNotLoaded = "Source not Loaded";
inline constexpr const char* kReferenceNotLoaded = "Reference not Loaded";
inline constexpr const char* kEqSuggestionNotLoaded = "EQ Suggestion not Loaded";
inline constexpr const char* kEqFinalNotLoaded = "EQ Final not Loaded";
inline constexpr const char* kMultibandNotLoaded = "EQ Multiband not Loaded";

// The spectrum chart's optional traces of the two tonal profiles (their Mid), and the toggle that shows them.
inline constexpr const char* kProfileToggle = "ProfileCheck";
inline constexpr Rgb kSourceProfileColor = MakeRgb(150, 0, 90);
inline constexpr Rgb kReferenceProfileColor = MakeRgb(0, 120, 60);

// The EQ Final chart's trace of the Match EQ.
inline constexpr Rgb kMatchMidColor = MakeRgb(0, 150, 0);
inline constexpr Rgb kMatchSideColor = MakeRgb(230, 120, 0);

}  // namespace vorn::chart
