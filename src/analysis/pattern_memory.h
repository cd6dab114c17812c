#pragma once
// One block of memory for a table that lives as long as the program and is filled once, handed out in
// pieces, from a huge-page block (see core/huge_page_memory.h). Nothing is given back before the block goes.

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
    unsigned char* start_ = nullptr;
    std::size_t bytes_ = 0;
    std::atomic<std::size_t> used_{0};
};

}  // namespace vorn
