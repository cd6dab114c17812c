// Reading a file through the read-ahead window gives the file's own bytes for any order of requests, and
// what is not a regular file is refused at once.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "analysis/wav_reader.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

using namespace vorn::testing;

TEST(WavFileWindow, ViewsGiveTheFileBytesInAnyOrder) {
    TempFolder folder;
    std::string bytes(2 * WavFile::kWindowBytes + 12345, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    const std::string path = folder.Write("bytes.wav", bytes);
    WavFile file;
    ASSERT_TRUE(file.Open(path));
    const std::int64_t length = static_cast<std::int64_t>(bytes.size());
    struct Request {
        std::int64_t offset, count;
    };
    std::vector<Request> requests;
    for (std::int64_t at = 4096; at < length; at += 32000) requests.push_back({at, 32000});  // reading on
    for (std::int64_t at = 4096; at < length; at += 60 * 32000 / 7) requests.push_back({at, 32000});  // jumps
    requests.push_back({100, 50});
    requests.push_back({length - 10, 32000});                // past the end: what is there
    requests.push_back({length, 4});                         // at the end: nothing
    requests.push_back({0, 3 * WavFile::kWindowBytes});      // more than a window: one window
    requests.push_back({WavFile::kWindowBytes - 3, 32000});  // across a window border
    requests.push_back({-1, 8});
    for (const Request& r : requests) {
        std::int64_t got = -1;
        const unsigned char* view = file.View(r.offset, r.count, got);
        std::int64_t expected = 0;
        if (r.offset >= 0 && r.offset < length)
            expected = std::min({r.count, WavFile::kWindowBytes, length - r.offset});
        ASSERT_EQ(got, expected) << "offset " << r.offset;
        for (std::int64_t i = 0; i < got; ++i)
            ASSERT_EQ(view[i], static_cast<unsigned char>(bytes[static_cast<size_t>(r.offset + i)]))
                << "offset " << r.offset << " + " << i;
    }
}

TEST(WavFileWindow, PipesDevicesAndFoldersAreNotOpened) {
    TempFolder folder;
    // A pipe nobody writes to would hold a blocking open for good.
    const std::string pipe = folder.File("pipe.wav");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& path :
         {pipe, std::string("/dev/zero"), folder.File(""), folder.File("none.wav")}) {
        WavFile file;
        EXPECT_FALSE(file.Open(path)) << path;
        unsigned char byte = 7;
        EXPECT_EQ(file.Read(0, 1, &byte), 0) << path;
        EXPECT_EQ(file.ByteAt(0), 0) << path;
    }
    // A file opened after a refusal is read as usual.
    WavFile file;
    EXPECT_FALSE(file.Open(pipe));
    ASSERT_TRUE(file.Open(folder.Write("bytes.wav", "RIFF")));
    EXPECT_EQ(file.Length(), 4);
    EXPECT_EQ(file.ByteAt(3), 'F');
}

}  // namespace
}  // namespace vorn
