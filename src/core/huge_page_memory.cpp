#include "core/huge_page_memory.h"

#include <cstdint>

#include <sys/mman.h>

namespace vorn {
namespace {

std::size_t RoundUp(std::size_t value, std::size_t unit) {
    return (value + unit - 1) / unit * unit;
}

}  // namespace

void* AllocateHugePageBlock(std::size_t bytes) {
    const std::size_t size = RoundUp(bytes == 0 ? 1 : bytes, kHugePageBytes);
    if (size < bytes || size > static_cast<std::size_t>(-1) - kHugePageBytes) throw std::bad_alloc();
    // Map one huge page more than asked, then give back what lies before the first border and after
    // the block, so that the block alone stays mapped.
    const std::size_t mapped = size + kHugePageBytes;
    void* mapping = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) throw std::bad_alloc();
    auto* first = static_cast<unsigned char*>(mapping);
    const auto address = reinterpret_cast<std::uintptr_t>(mapping);
    const std::size_t head = RoundUp(address, kHugePageBytes) - address;
    unsigned char* block = first + head;
    if (head > 0) ::munmap(first, head);
    if (kHugePageBytes - head > 0) ::munmap(block + size, kHugePageBytes - head);
    ::madvise(block, size, MADV_HUGEPAGE);  // only advice; small pages work the same
    return block;
}

void FreeHugePageBlock(void* block, std::size_t bytes) noexcept {
    if (block) ::munmap(block, RoundUp(bytes == 0 ? 1 : bytes, kHugePageBytes));
}

}  // namespace vorn
