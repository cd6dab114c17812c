#pragma once
// The conversion benchmark: 24-bit 48 kHz stereo audio as WAV and as FLAC converted to 16-bit 44.1 kHz by
// the program and by sox in the same run, and the import of such a file against the conversion plus
// today's import.

namespace vorn::bench {

// Child jobs of the conversion rows ("convert IN OUT", "import-audio IN OUT"); -1 when `argv[0]` is
// none of them.
int RunConvertChild(int argc, char** argv);

// Prints the report; false when a conversion failed or sox is missing.
bool ConvertReport(double minutes, bool hour);

}  // namespace vorn::bench
