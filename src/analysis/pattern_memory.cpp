#include "analysis/pattern_memory.h"

#include <new>

#include "core/huge_page_memory.h"

namespace vorn {

PatternMemory::PatternMemory(std::size_t bytes) {
    try {
        start_ = static_cast<unsigned char*>(AllocateHugePageBlock(bytes));
        bytes_ = bytes;
    } catch (const std::bad_alloc&) {
        // Every sign table is then made in memory of its own.
    }
}

PatternMemory::~PatternMemory() {
    FreeHugePageBlock(start_, bytes_);
}

void* PatternMemory::Take(std::size_t bytes) {
    const std::size_t size = (bytes + 63) / 64 * 64;
    const std::size_t offset = used_.fetch_add(size);
    if (offset + size > bytes_) return nullptr;
    return start_ + offset;
}

}  // namespace vorn
