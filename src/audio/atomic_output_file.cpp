/*
 * Collects output in a temporary file and swaps it in by rename, so whoever opens the target gets
 * the old content or the new, not a mixture. Calls run Open, then Write and WriteAt as needed,
 * then Commit. A failed system call in these writes discards the temporary file, and later writes
 * return false until the next Open.
 */
#include "audio/atomic_output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/program_folders.h"

namespace vorn {

AtomicOutputFile::~AtomicOutputFile() {
    Discard();
}

void AtomicOutputFile::Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

bool AtomicOutputFile::Fail(const std::string& what) {
    // The message is built before Discard, whose close and unlink may change errno.
    error_ = what + ": " + std::strerror(errno);
    Discard();
    return false;
}

bool AtomicOutputFile::Open(const std::string& target) {
    Discard();
    target_ = target;
    const std::string folder = FolderPart(target);
    // rename works only within one file system, hence the target's own folder.
    std::string pattern = folder + "." + FileNamePart(target) + ".vorn-tmp-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) {
        error_ = "cannot create a file in " + (folder.empty() ? std::string("./") : folder) + ": " +
                 std::strerror(errno);
        return false;
    }
    temporary_ = name.data();
    ::fchmod(fd_, 0644);
    return true;
}

bool AtomicOutputFile::Write(std::string_view bytes) {
    if (fd_ < 0) return false;
    while (!bytes.empty()) {
        const ssize_t done = ::write(fd_, bytes.data(), bytes.size());
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return Fail("cannot write " + target_);
        // A write may take fewer bytes than asked: 3000 of 4096 leaves 1096 for the next turn.
        bytes.remove_prefix(static_cast<size_t>(done));
    }
    return true;
}

bool AtomicOutputFile::WriteAt(std::int64_t offset, std::string_view bytes) {
    if (fd_ < 0) return false;
    while (!bytes.empty()) {
        const ssize_t done = ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return Fail("cannot write " + target_);
        bytes.remove_prefix(static_cast<size_t>(done));
        offset += done;
    }
    return true;
}

bool AtomicOutputFile::Commit() {
    if (fd_ < 0) return false;
    if (::fsync(fd_) != 0) return Fail("cannot write " + target_);
    if (::close(fd_) != 0) {
        // Forgotten even though close failed, so that Discard does not close the same number
        // twice.
        fd_ = -1;
        return Fail("cannot write " + target_);
    }
    fd_ = -1;
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) return Fail("cannot replace " + target_);
    // The temporary name no longer exists; cleared, it leaves Discard nothing to unlink.
    temporary_.clear();
    // Syncing the folder makes the rename itself last through a crash. The target is already
    // replaced, so a folder that cannot be opened does not fail the commit.
    const std::string folder = FolderPart(target_);
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace vorn
