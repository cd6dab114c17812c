#pragma once
// What the window's player takes from the rest of the program: the audio files of the last rendered
// preview and of the mix it was rendered from, and the audio files the user pointed to when a loaded
// analyzer file's audio was not where it was looked for (asked once per file name).

#include <map>
#include <string>

namespace vorn {

struct ListeningState {
    std::string renderedMix;                     // the mix of the last Render Preview, "" before one
    std::string renderedPreview;                 // the preview it wrote
    std::map<std::string, std::string> located;  // analyzer file name text -> audio file ("" refused)
};

}  // namespace vorn
