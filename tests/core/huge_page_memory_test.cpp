// Huge-page blocks start on a border, read as zero and hold every byte asked for; the table allocator
// gives back each block the way it was taken, also as a vector grows past the large-table size.

#include "core/huge_page_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace vorn {
namespace {

TEST(HugePageMemory, BlocksStartOnABorderAndHoldEveryByte) {
    for (std::size_t bytes : {std::size_t{1}, std::size_t{4096}, kHugePageBytes - 1, kHugePageBytes,
                              kHugePageBytes + 1, 5 * kHugePageBytes / 2}) {
        auto* block = static_cast<unsigned char*>(AllocateHugePageBlock(bytes));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % kHugePageBytes, 0u) << bytes;
        EXPECT_EQ(block[0], 0) << bytes;
        EXPECT_EQ(block[bytes - 1], 0) << bytes;
        std::memset(block, 0x5a, bytes);
        EXPECT_EQ(block[bytes - 1], 0x5a) << bytes;
        FreeHugePageBlock(block, bytes);
    }
}

TEST(HugePageMemory, ARequestTooLargeForTheSystemThrows) {
    EXPECT_THROW(AllocateHugePageBlock(static_cast<std::size_t>(-1) - 4096), std::bad_alloc);
    LargeTableAllocator<std::uint64_t> allocator;
    EXPECT_THROW((void)allocator.allocate(static_cast<std::size_t>(-1) / 4), std::bad_array_new_length);
}

TEST(HugePageMemory, TableVectorsKeepTheirContentAcrossTheLargeTableSize) {
    std::vector<std::string, LargeTableAllocator<std::string>> table;
    const std::size_t count = 3 * (std::size_t{256} << 10) / sizeof(std::string);  // well past it
    for (std::size_t i = 0; i < count; ++i) table.push_back("cell " + std::to_string(i) + " of the table");
    ASSERT_EQ(table.size(), count);
    EXPECT_EQ(table.front(), "cell 0 of the table");
    EXPECT_EQ(table[count / 2], "cell " + std::to_string(count / 2) + " of the table");
    EXPECT_EQ(table.back(), "cell " + std::to_string(count - 1) + " of the table");
    table.resize(3);
    table.shrink_to_fit();
    EXPECT_EQ(table.back(), "cell 2 of the table");
}

}  // namespace
}  // namespace vorn
