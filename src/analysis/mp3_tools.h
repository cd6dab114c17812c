#pragma once
// MP3 audio through the outside LAME program: "Decode MP3" asks for an MP3 file and a WAV file and starts
// `lame --decode MP3 WAV` without waiting for it; the WAV file is imported afterwards like any other.
// Where LAME is not installed, the built-in decoder writes the WAV file (16-bit, 44100 Hz) instead.
// The program is looked for in the program folder's "Lame" folder ("lame", then "lame.exe"), then on
// the PATH. It is started with an argument list, never through a shell.

#include <string>
#include <vector>

namespace vorn {

struct Workspace;
class Host;
class CommandMap;

// The LAME program to start: the "Lame" folder's "lame" or "lame.exe" when present and executable, else
// "lame" (looked up on the PATH when started).
std::string FindLameProgram(const Workspace& ws);

// The arguments that decode `mp3Path` into `wavPath`. A path beginning with "-" is written as "./" + path
// so that the decoder cannot take it for an option.
std::vector<std::string> DecodeArguments(const std::string& mp3Path, const std::string& wavPath);

// "Decode MP3" (button `Decodemp3`).
void DecodeMp3(Workspace& ws, Host& host);

// File > "Covert Audio MP3 WAV": the built-in converter. Asks for one or several audio files and a
// folder, writes each as a 16-bit 44100 Hz WAV file there (the progress bar moving), then offers to import
// the results into the database folder.
void OpenMp3Converter(Workspace& ws, Host& host);

// Adds `Decodemp3_Click` and "File|Covert Audio MP3 WAV".
void RegisterMp3Commands(CommandMap& map);

}  // namespace vorn
