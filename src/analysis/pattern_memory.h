#pragma once
// One block of memory for a table that lives as long as the program and is filled once, handed out in
// pieces. The block is asked to be backed by huge pages where the system offers them: on virtual machines
// the first touch of each small page can cost ten microseconds or more, and a table of a few megabytes
// then needs a handful of page faults instead of hundreds. Nothing is given back before the block goes.

#include <atomic>
#include <cstddef>

namespace vorn {

class PatternMemory {
  public:
    explicit PatternMemory(std::size_t bytes);
    ~PatternMemory();
    PatternMemory(const PatternMemory&) = delete;
    PatternMemory& operator=(const PatternMemory&) = delete;

    // `bytes` bytes aligned to 64, or nullptr when the block is used up or could not be made. Thread-safe.
    void* Take(std::size_t bytes);

  private:
    void* mapping_ = nullptr;  // what the system gave, for giving it back
    std::size_t mappingBytes_ = 0;
    unsigned char* start_ = nullptr;  // the usable part
    std::size_t bytes_ = 0;
    std::atomic<std::size_t> used_{0};
};

}  // namespace vorn
