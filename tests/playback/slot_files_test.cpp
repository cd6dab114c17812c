// Where the player finds the audio behind an analyzer file's name.
#include <gtest/gtest.h>

#include "playback/slot_files.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

using testing::TempFolder;

TEST(SlotFiles, FindsTheAudioOfANameButNeverAnotherKindOfFile) {
    TempFolder first, second;
    for (const char* name : {"song.wav", "@set.vrn", "take", "set.wav"}) first.Write(name, "x");
    second.Write("Loud.FLAC", "x");
    const std::vector<std::string> folders = {first.Path(), second.Path()};
    const struct {
        const char* name;
        std::string found;
    } cases[] = {
        {"song", first.File("song.wav")},      // an extension added
        {"song.wav", first.File("song.wav")},  // a name that has one, as it stands
        {"Loud", second.File("Loud.FLAC")},    // in a later folder, upper-case extension
        {"@set.vrn", ""},                      // an analyzer file is no audio file
        {"take", ""},                          // nor a file without an audio extension
        {"missing", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(FindAudioFile(c.name, folders), c.found) << c.name;
}

}  // namespace
}  // namespace vorn
