#pragma once
// Control names and fixed captions shared by the chart procedures.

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

}  // namespace vorn::chart
