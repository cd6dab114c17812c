#pragma once
// The audio benchmarks. Conversion: 24-bit 48 kHz stereo audio as WAV and as FLAC converted to 16-bit
// 44.1 kHz by the program and by sox in the same run, and the import of such a file against the
// conversion plus today's import. Loudness: the import of 44.1 kHz stereo with its loudness measurement,
// the program's meter alone and libebur128 (integrated, range, true peak) on the same audio.

namespace vorn::bench {

// Child jobs of the rows ("convert IN OUT", "import-audio IN OUT", "meter WAV", "ebur128 WAV"); -1 when
// `argv[0]` is none of them.
int RunConvertChild(int argc, char** argv);

// Prints the report; false when a conversion failed or sox is missing.
bool ConvertReport(double minutes, bool hour);

// Prints the loudness report; false when a run failed.
bool LoudnessReport(double minutes);

}  // namespace vorn::bench
