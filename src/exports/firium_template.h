#pragma once
// The Firium preset template "VORNfirium.dub": a preset of the 50-band plug-in in which the program
// finds the fifty band records and writes a left and a right gain into each.
//
// A band record starts with the bytes "pp n" followed by the band number (one or two digits). From the
// record's first byte q, a one-digit band holds its left value at q+9..q+13 and its right value at
// q+15..q+19; a two-digit band at q+10..q+14 and q+16..q+20. The program ships its own template, one line
// per band: `pp n1 = "+0.00,+0.00"`.

#include <array>
#include <optional>
#include <string>

namespace vorn {

struct Workspace;
class Host;

inline constexpr int kFiriumBands = 50;
inline constexpr const char* kFiriumTemplateName = "VORNfirium.dub";

// Gains of bands 1..50 (index 0..49), dB.
using FiriumGains = std::array<double, kFiriumBands>;

// The five characters written for a gain: its signed plain text, padded with "00000" (when it holds a
// point) or ".0000", cut to five characters: 0 -> " 0.00", -3 -> "-3.00", 0.5 -> " .500", -12.3456 ->
// "-12.3".
std::string FiriumValueField(double gain);

// The content of the template the program ships.
std::string ShippedFiriumTemplate();

// The shipped template file: resources/VORNfirium.dub of the source tree, or beside the program; the
// built-in copy when neither is found.
std::string LoadShippedFiriumTemplate();

// Program folder + "VORNfirium.dub".
std::string FiriumTemplatePath(const Workspace& ws);

// Writes the shipped template into the program folder when it has none. Returns false (error raised)
// when it cannot be written.
bool InstallFiriumTemplate(Workspace& ws);

// Reads the template of the program folder. A missing or empty file, or one with a number of band
// records other than 50, raises its error (an empty file also shows the "corrupt" message box) and gives
// nothing.
std::optional<std::string> ReadFiriumTemplate(Workspace& ws, Host& host);

// Writes the gains into the band records of a template's bytes, the n-th record found taking band n, and
// returns the number of records found (records past the fiftieth are left untouched). Double quotes are
// held as question marks while patching and every question mark is saved as a double quote.
int PatchFiriumTemplate(std::string& bytes, const FiriumGains& left, const FiriumGains& right);

}  // namespace vorn
