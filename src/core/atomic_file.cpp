#include "core/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

namespace vorn {
namespace {

std::atomic<SyncFunction> syncFunction{&::fsync};

// The folder a write into `path` puts its temporary file in.
std::string FolderOf(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// Creates and locks a new temporary file for `path`; -1 with errno set when none can be made.
int CreateTemporaryFile(const std::string& path, std::string& temporary) {
    std::random_device seed;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, "%d-%08x", static_cast<int>(::getpid()), seed());
        temporary = path + std::string(kTemporaryMarker) + suffix;
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        // A cleaner in another program may have taken the file for stale between the open and the lock.
        struct stat status {};
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &status) == 0 && status.st_nlink > 0) return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

// Flushes the folder that holds a renamed file; folders that cannot be flushed on their file system
// (EINVAL) count as flushed.
bool SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = syncFunction.load()(fd) == 0 || errno == EINVAL;
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return synced;
}

}  // namespace

SyncFunction ReplaceSyncFunction(SyncFunction sync) {
    return syncFunction.exchange(sync);
}

void RemoveStaleTemporaryFiles(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.find(kTemporaryMarker) == std::string::npos) continue;
        const std::string file = it->path().string();
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat held {
        }, named{};
        // A running write holds its lock until the rename; only a file nobody holds is removed, and only
        // while its name still leads to the file locked here.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
            ::lstat(file.c_str(), &named) == 0 && named.st_ino == held.st_ino && named.st_dev == held.st_dev)
            ::unlink(file.c_str());
        ::close(fd);
    }
}

AtomicFile::~AtomicFile() {
    Discard();
}

void AtomicFile::Discard() {
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    temporary_.clear();
}

bool AtomicFile::Fail(std::string what, int reason) {
    error_ = std::move(what) + ": " + std::strerror(reason);
    Discard();
    return false;
}

bool AtomicFile::Open(const std::string& target) {
    Discard();
    target_ = target;
    struct stat existing {};
    if ((!target.empty() && target.back() == '/') ||
        (::stat(target.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)))
        return Fail("cannot replace " + target, EISDIR);
    RemoveStaleTemporaryFiles(FolderOf(target));
    std::string temporary;
    fd_ = CreateTemporaryFile(target, temporary);
    if (fd_ < 0) return Fail("cannot create " + temporary, errno);
    temporary_ = temporary;
    return true;
}

bool AtomicFile::Write(std::string_view bytes) {
    if (fd_ < 0) return false;
    while (!bytes.empty()) {
        const ssize_t wrote = ::write(fd_, bytes.data(), bytes.size());
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return Fail("cannot write " + temporary_, wrote == 0 ? EIO : errno);
        bytes.remove_prefix(static_cast<size_t>(wrote));
    }
    return true;
}

bool AtomicFile::WriteAt(std::int64_t offset, std::string_view bytes) {
    if (fd_ < 0) return false;
    while (!bytes.empty()) {
        const ssize_t wrote = ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return Fail("cannot write " + temporary_, wrote == 0 ? EIO : errno);
        bytes.remove_prefix(static_cast<size_t>(wrote));
        offset += wrote;
    }
    return true;
}

bool AtomicFile::Commit() {
    if (fd_ < 0) return false;
    if (syncFunction.load()(fd_) != 0) return Fail("cannot flush " + temporary_ + " to disk", errno);
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) return Fail("cannot replace " + target_, errno);
    temporary_.clear();
    ::close(fd_);
    fd_ = -1;
    const std::string folder = FolderOf(target_);
    if (!SyncFolder(folder)) {
        error_ = "cannot flush the folder " + folder + " to disk: " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace vorn
