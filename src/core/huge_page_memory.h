#pragma once
// Memory for large tables, asked to be backed by huge pages where the system offers them. On virtual
// machines the first touch of each small (4 KB) page can cost ten microseconds or more, so a table of a
// megabyte would spend milliseconds in page faults; on huge pages it needs one or two. The request is only
// advice: where huge pages are off or used up the memory works the same on small pages.

#include <cstddef>
#include <new>

namespace vorn {

inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// A block of at least `bytes` bytes that starts on a huge-page border; its bytes read as zero until
// written. Throws std::bad_alloc when the system has no memory for it.
void* AllocateHugePageBlock(std::size_t bytes);
// Gives back a block from AllocateHugePageBlock(bytes) with the same `bytes`.
void FreeHugePageBlock(void* block, std::size_t bytes) noexcept;

// An allocator for the big vectors of the workspace (tables, grid cells): a request of at least
// kLargeTableBytes gets a huge-page block of its own, a smaller one comes from the usual heap. Under
// AddressSanitizer everything comes from the heap, so that the sanitizer still sees every table.
#if defined(__SANITIZE_ADDRESS__)
#define VORN_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORN_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(VORN_ADDRESS_SANITIZER)
inline constexpr std::size_t kLargeTableBytes = static_cast<std::size_t>(-1);
#else
inline constexpr std::size_t kLargeTableBytes = std::size_t{256} << 10;
#endif

template <class T>
struct LargeTableAllocator {
    using value_type = T;

    LargeTableAllocator() = default;
    template <class U>
    LargeTableAllocator(const LargeTableAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        const std::size_t bytes = n * sizeof(T);
        if (bytes >= kLargeTableBytes) return static_cast<T*>(AllocateHugePageBlock(bytes));
        return static_cast<T*>(::operator new (bytes, std::align_val_t{alignof(T)}));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        const std::size_t bytes = n * sizeof(T);
        if (bytes >= kLargeTableBytes) {
            FreeHugePageBlock(p, bytes);
        } else {
            ::operator delete (p, std::align_val_t{alignof(T)});
        }
    }

    template <class U>
    bool operator==(const LargeTableAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace vorn
