#pragma once
// The import's way in for audio the analysis cannot read as it is. A 16-bit WAV at 44100 Hz is read
// directly, exactly as before; any other file the decoder reads (another format, depth or rate) is
// converted into a 16-bit 44100 Hz WAV in a folder of the system's temporary folder, which the import
// then reads in its place. ws.analysis.conversion says whether to convert or never.

#include <string>

namespace vorn {

struct Workspace;
class Host;

// A converted copy in a private folder of the system's temporary folder, removed with the object.
class TemporaryAudioCopy {
  public:
    TemporaryAudioCopy() = default;
    ~TemporaryAudioCopy();
    TemporaryAudioCopy(const TemporaryAudioCopy&) = delete;
    TemporaryAudioCopy& operator=(const TemporaryAudioCopy&) = delete;

    // Makes the private folder; false with `error` when it cannot be made.
    bool Make(std::string& error);
    // The WAV file's path inside the folder ("" before Make).
    const std::string& Path() const { return path_; }

  private:
    std::string folder_;
    std::string path_;
};

enum class ImportRoute {
    kDirect,     // read ws.currentPath as it is (the reader's own checks and refusals apply)
    kConverted,  // read the copy
    kRefused,    // refused: the errors are raised and ImportFailed is 1
};

// Decides how the file in ws.currentPath is read and converts it when it must be. Shows the conversion
// in the status line and the progress bar, and notes clipped samples and rate warnings in
// ws.run.warningsRaised.
ImportRoute PrepareImportAudio(Workspace& ws, Host& host, TemporaryAudioCopy& copy);

// True for the extensions the decoder reads (".wav", ".flac", ".mp3", ".ogg", ".opus", ".aif", ".aiff"),
// in any case.
bool HasAudioExtension(const std::string& path);

}  // namespace vorn

namespace vorn {

// The Options tab's toggle "ConvertAudio" (on unless the extra settings say "ConvertAudio=0") and the
// conversion mode it gives the window: convert (kAlways) when on, never when off.
void LoadConversionToggle(Workspace& ws);
// "ConvertAudio_Click": takes the toggle's new state as the mode and keeps it in the extra settings.
void ConvertAudioClicked(Workspace& ws, Host& host);

}  // namespace vorn
