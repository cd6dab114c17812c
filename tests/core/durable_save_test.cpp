// Saves that survive a crash or a power cut: the temporary file is flushed before the rename and the
// folder after it, temporary files of killed saves are removed by the next save into their folder, and a
// failed save says why.

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/text_file.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// What each call of the sync seam found: a regular file or a folder, and the target's content then.
struct SyncCall {
    bool folder = false;
    std::string target;
};
std::vector<SyncCall> syncCalls;
std::string syncTarget;
int syncResult = 0;

int RecordSync(int descriptor) {
    struct stat status {};
    fstat(descriptor, &status);
    std::string content;
    ReadWholeFile(syncTarget, content);
    syncCalls.push_back({S_ISDIR(status.st_mode), content});
    if (syncResult != 0) errno = syncResult;
    return syncResult == 0 ? 0 : -1;
}

class SyncSeam : public ::testing::Test {
  protected:
    void SetUp() override {
        syncCalls.clear();
        syncResult = 0;
        previous_ = ReplaceSyncFunction(&RecordSync);
    }
    void TearDown() override { ReplaceSyncFunction(previous_); }
    testing::TempFolder folder;

  private:
    SyncFunction previous_ = nullptr;
};

TEST_F(SyncSeam, TheFileIsFlushedBeforeTheRenameAndTheFolderAfterIt) {
    syncTarget = folder.Write("VORN.ini", "old");
    ASSERT_TRUE(WriteFileAtomically(syncTarget, "new"));
    ASSERT_EQ(syncCalls.size(), 2u);
    EXPECT_FALSE(syncCalls[0].folder);
    EXPECT_EQ(syncCalls[0].target, "old") << "the file is flushed while the old one is still in place";
    EXPECT_TRUE(syncCalls[1].folder);
    EXPECT_EQ(syncCalls[1].target, "new") << "the folder is flushed after the rename";
}

TEST_F(SyncSeam, AFailedFlushKeepsTheOldFileAndSaysWhy) {
    syncTarget = folder.Write("a.vrn", "old");
    syncResult = EIO;
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(syncTarget, "new", &error));
    EXPECT_NE(error.find("Input/output error"), std::string::npos) << error;
    EXPECT_EQ(folder.Read("a.vrn"), "old");
    EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"a.vrn"});
}

TEST(DurableSave, StaleTemporaryFilesGoAndThoseOfRunningSavesStay) {
    testing::TempFolder folder;
    const std::string marker(kTemporaryMarker);
    folder.Write("a.vrn" + marker + "1-dead", "half");
    folder.Write("other.vfd" + marker + "2-dead", "half");
    folder.Write("keep.tmp123", "not ours");
    const std::string running = folder.Write("b.vrn" + marker + "3-live", "being written");
    const int held = open(running.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);  // as a save in progress holds it
    ASSERT_TRUE(WriteFileAtomically(folder.File("a.vrn"), "new"));
    EXPECT_EQ(Entries(folder.Path()),
              (std::vector<std::string>{"a.vrn", "b.vrn" + marker + "3-live", "keep.tmp123"}));
    close(held);
    ASSERT_TRUE(WriteFileAtomically(folder.File("c.vrn"), "new"));
    EXPECT_EQ(Entries(folder.Path()), (std::vector<std::string>{"a.vrn", "c.vrn", "keep.tmp123"}));
}

// A child saves two contents in turn as fast as it can and is killed at random moments: the target must
// always hold one of them whole, and the next save must leave no temporary file behind.
TEST(DurableSave, KilledSavesLeaveOldOrNewAndTheNextSaveCleansUp) {
    testing::TempFolder folder;
    const std::string first(300'000, 'a');
    const std::string second(200'000, 'b');
    const std::string target = folder.Write("data.vfd", first);
    std::mt19937 random(21);
    for (int kill = 0; kill < 60; ++kill) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i) WriteFileAtomically(target, i % 2 ? first : second);
        }
        usleep(200 + random() % 3000);
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const std::string now = folder.Read("data.vfd");
        ASSERT_TRUE(now == first || now == second) << "kill " << kill << ": " << now.size() << " bytes";
    }
    ASSERT_TRUE(WriteFileAtomically(target, "last"));
    EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"data.vfd"});
    EXPECT_EQ(folder.Read("data.vfd"), "last");
}

TEST(DurableSave, FailedSavesGiveTheSystemsReason) {
    testing::TempFolder folder;
    folder.Write("file", "x");
    fs::create_directory(folder.File("sub"));
    struct Case {
        std::string path;
        std::string reason;
    };
    std::vector<Case> cases = {
        {folder.File("missing/a.vrn"), "No such file or directory"},
        {folder.File("file/a.vrn"), "Not a directory"},
        {folder.File("sub"), "Is a directory"},
        {folder.File("sub") + "/", "Is a directory"},
        {folder.Path() + "..", "Is a directory"},
    };
    if (geteuid() != 0) {  // the superuser writes into read-only folders
        fs::create_directory(folder.File("readonly"));
        fs::permissions(folder.File("readonly"), fs::perms::owner_read | fs::perms::owner_exec);
        cases.push_back({folder.File("readonly/a.vrn"), "Permission denied"});
    }
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(WriteFileAtomically(c.path, "content", &error)) << c.path;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.path << ": " << error;
    }
    std::vector<std::string> expected = {"file", "sub"};
    if (geteuid() != 0) {
        fs::permissions(folder.File("readonly"), fs::perms::owner_all);
        expected = {"file", "readonly", "sub"};
    }
    EXPECT_EQ(Entries(folder.Path()), expected) << "no temporary file is left behind";
}

}  // namespace
}  // namespace vorn
