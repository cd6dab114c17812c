#pragma once
// A file written in pieces and put in place whole: the bytes go to a temporary file in the target's
// folder (named ".NAME.vorn-tmp-XXXXXX"), which Commit() syncs to disk and renames over the target.
// Destroyed without Commit(), the temporary file is removed and the target is left as it was.

#include <cstdint>
#include <string>
#include <string_view>

namespace vorn {

class AtomicOutputFile {
  public:
    AtomicOutputFile() = default;
    ~AtomicOutputFile();
    AtomicOutputFile(const AtomicOutputFile&) = delete;
    AtomicOutputFile& operator=(const AtomicOutputFile&) = delete;

    // Creates the temporary file for `target`. False with Error() when it cannot be made.
    bool Open(const std::string& target);
    // Appends bytes; false with Error() on a write failure (a full disk, say).
    bool Write(std::string_view bytes);
    // Overwrites bytes at `offset` (already written) without moving the end.
    bool WriteAt(std::int64_t offset, std::string_view bytes);
    // Syncs the file, renames it over the target and syncs the folder. False with Error() on failure (the
    // temporary file is then removed).
    bool Commit();
    const std::string& Error() const { return error_; }

  private:
    bool Fail(const std::string& what);
    void Discard();
    int fd_ = -1;
    std::string target_;
    std::string temporary_;
    std::string error_;
};

}  // namespace vorn
