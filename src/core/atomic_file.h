#pragma once
// Files the program writes are put in place whole. The bytes go to a temporary file beside the target
// (named target + kTemporaryMarker + the process id and a random text), which Commit() flushes to disk,
// renames over the target and then flushes the folder, so that a crash, a power cut or a failed write
// leaves either the old file or the new one under the target's name. A running write holds a lock on its
// temporary file; temporary files of writes that were killed are removed when a later write opens in the
// same folder.

#include <cstdint>
#include <string>
#include <string_view>

namespace vorn {

// What the names of the temporary files hold after the target's name.
inline constexpr std::string_view kTemporaryMarker = ".vorn-save-";

// Removes the temporary files in `folder` that no running write holds, left there by writes that were
// killed. Silent: a file that cannot be removed stays.
void RemoveStaleTemporaryFiles(const std::string& folder);

// Flushes an open file or folder to disk: 0, or -1 with errno set (fsync's contract).
using SyncFunction = int (*)(int descriptor);
// Makes writes flush through `sync` and returns the function used before; for tests. The default is fsync.
SyncFunction ReplaceSyncFunction(SyncFunction sync);

class AtomicFile {
  public:
    AtomicFile() = default;
    // Without a Commit(), the temporary file is removed and the target stays as it was.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file for `target` (a folder as target is refused). False with Error().
    bool Open(const std::string& target);
    // Appends bytes; false with Error() on a write failure (a full disk, say).
    bool Write(std::string_view bytes);
    // Overwrites bytes already written at `offset`.
    bool WriteAt(std::int64_t offset, std::string_view bytes);
    // Flushes, renames over the target, flushes the folder. False with Error() when a step fails (the
    // temporary file is then removed, the target untouched unless only the folder flush failed).
    bool Commit();
    // What failed and the system's reason.
    const std::string& Error() const { return error_; }

  private:
    bool Fail(std::string what, int reason);
    void Discard();
    int fd_ = -1;
    std::string target_;
    std::string temporary_;
    std::string error_;
};

}  // namespace vorn
