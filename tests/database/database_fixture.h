#pragma once
// A fresh workspace with its program folder in a temporary folder, and small file makers for the
// listing, selection, printout and batch tests.

#include <gtest/gtest.h>

#include <string>

#include "core/workspace.h"
#include "support/fake_host.h"
#include "support/temp_folder.h"

namespace vorn::testing {

// The bytes of a 44-byte WAV header with the given fields (plus `dataBytes` zero bytes after it).
std::string WavHeaderBytes(int channels, int bits, int sampleRate, size_t dataBytes = 0);

// A 16-bit stereo 44100 Hz WAV file of `frames` frames of a 1 kHz tone at half scale (header `bits`
// field as given, so 24 makes a file the import refuses).
std::string ToneWavBytes(size_t frames, int bits = 16);

// A whole analyzer file: every spectrum row's Left and Right value is `left` and `right`, every signal
// value `signal`; the descriptive texts as given.
struct AnalyzerTexts {
    std::string fileName = "File";
    std::string artist = "Artist";
    std::string album = "Album";
    std::string song = "Song";
    std::string style = "Style";
    std::string date = "12-11-2026  18:46:05";
    std::string info = "Info";
};
std::string AnalyzerFileText(const AnalyzerTexts& texts, double left, double right, double signal);

class DatabaseTest : public ::testing::Test {
  protected:
    DatabaseTest();

    // The program's database folders (ending with "/").
    std::string Music() const { return ws.folders.music; }
    std::string Sources() const { return ws.folders.sources; }
    std::string References() const { return ws.folders.references; }
    void WriteFile(const std::string& path, const std::string& bytes) const;

    // Clicks a listing toggle the way the window does: the value flips, then the handler runs.
    void ClickToggle(const std::string& toggle);
    // Chooses a listing mode: a click on its toggle while it is off.
    void Choose(const std::string& toggle);
    Grid& Listing() { return ws.ui.GridOf("MSFlexGrid2"); }
    // The file names of column 1, rows 1..last.
    std::vector<std::string> ListedNames();
    void Run(const std::string& command);

    TempFolder temp;
    Workspace ws;
    FakeHost host;
};

}  // namespace vorn::testing
