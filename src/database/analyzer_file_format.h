#pragma once
// The fixed texts and sizes of the analyzer file, shared by its reader and writer.

namespace vorn::analyzer_file {

inline constexpr const char* kMagic = "VORN ANALYZER FILE 1.2";
inline constexpr const char* kTextMarker = "TEXT!";
inline constexpr const char* kBufferMarker = "BUFFER!";
inline constexpr const char* kSignalsMarker = "SIGNALS!";
inline constexpr const char* kEndMarker = "END!";

// Spectrum rows 0..1001 (three lines each) and signal rows 0..1000 (four lines each) are stored.
inline constexpr int kLastSpectrumRow = 1001;
inline constexpr int kLastSignalRow = 1000;

// The metadata text boxes in file order (lines 2..7), then the info text box (line 9).
inline constexpr const char* kHeaderBoxes[] = {"NewFileName1", "NewArtistName1", "NewAlbumName1",
                                               "NewSongName1", "NewStyleName1",  "NewDateName1"};
inline constexpr const char* kInfoBox = "VRNtext1";

}  // namespace vorn::analyzer_file
