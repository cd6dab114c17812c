#include "analysis/pattern_memory.h"

#include <cstdint>

#include <sys/mman.h>

namespace vorn {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t RoundUp(std::size_t value, std::size_t unit) {
    return (value + unit - 1) / unit * unit;
}

}  // namespace

PatternMemory::PatternMemory(std::size_t bytes) {
    bytes_ = RoundUp(bytes, kHugePage);
    mappingBytes_ = bytes_ + kHugePage;  // room to start on a huge-page border
    void* mapping =
        ::mmap(nullptr, mappingBytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) {
        bytes_ = 0;
        return;
    }
    mapping_ = mapping;
    const auto address = reinterpret_cast<std::uintptr_t>(mapping);
    start_ = static_cast<unsigned char*>(mapping) + (RoundUp(address, kHugePage) - address);
    ::madvise(start_, bytes_, MADV_HUGEPAGE);  // only advice: small pages work as well
}

PatternMemory::~PatternMemory() {
    if (mapping_) ::munmap(mapping_, mappingBytes_);
}

void* PatternMemory::Take(std::size_t bytes) {
    const std::size_t size = RoundUp(bytes, 64);
    const std::size_t offset = used_.fetch_add(size);
    if (offset + size > bytes_) return nullptr;
    return start_ + offset;
}

}  // namespace vorn
