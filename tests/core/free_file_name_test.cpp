#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/free_file_name.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

using testing::TempFolder;

TEST(FreeFilePath, TakenNamesGiveWayToTheFirstFreeNumberedName) {
    TempFolder folder;
    folder.Write("b.wav", "x");
    folder.Write("b (2).wav", "x");
    folder.Write("song.tar.gz", "x");
    folder.Write("README", "x");
    std::filesystem::create_directories(folder.File("dir.vrn"));
    struct Case {
        std::string name;
        std::string expected;
    };
    const Case cases[] = {
        {"new.wav", "new.wav"},              // free: as it is
        {"b.wav", "b (3).wav"},              // (2) is taken as well
        {"song.tar.gz", "song.tar (2).gz"},  // the number goes before the last extension
        {"README", "README (2)"},            // no extension
        {"dir.vrn", "dir (2).vrn"},          // a folder takes the name too
    };
    for (const Case& c : cases)
        EXPECT_EQ(FreeFilePath(folder.File(c.name)), folder.File(c.expected)) << c.name;
    // Names handed out before but not yet written are not handed out again.
    EXPECT_EQ(FreeFilePath(folder.File("new.wav"), {folder.File("new.wav"), folder.File("new (2).wav")}),
              folder.File("new (3).wav"));
    EXPECT_EQ(ReplaceQuestion("/m/b.wav"), "/m/b.wav already exists.\nDo you want to replace it?");
}

}  // namespace
}  // namespace vorn
