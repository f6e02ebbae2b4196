#include "platform/application/StartupHeap.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace {

std::size_t ResidentPages(std::span<char> range, std::size_t page) {
    std::vector<unsigned char> resident((range.size() + page - 1) / page);
    if (mincore(range.data(), range.size(), resident.data()) != 0) return 0;
    std::size_t count = 0;
    for (unsigned char flags : resident) count += flags & 1;
    return count;
}

// True for the C library's own malloc, false for a checker's (AddressSanitizer's, valgrind's), which
// keeps its blocks elsewhere.
bool MallocGrowsByBreak() {
    char* const before = static_cast<char*>(sbrk(0));
    std::vector<void*> blocks;
    while (blocks.size() < 64 && static_cast<char*>(sbrk(0)) == before) blocks.push_back(std::malloc(64 * 1024));
    const bool grew = static_cast<char*>(sbrk(0)) != before;
    for (void* block : blocks) std::free(block);
    return grew;
}

}  // namespace

// The reserve is malloc's own free space at the top of its heap, unmapped until populated, and
// populating maps every page of it without malloc noticing.
TEST(StartupHeapTest, ReserveIsHeapThatPopulatingMaps) {
    if (!MallocGrowsByBreak()) GTEST_SKIP() << "a checker's malloc, whose heap is not the break's";
    ReserveStartupHeap();
    const std::span<char> reserve = StartupHeapReserve();
    ASSERT_FALSE(reserve.empty());
    const auto page = std::size_t(sysconf(_SC_PAGESIZE));
    const std::size_t pages = reserve.size() / page;
    EXPECT_GE(reserve.size(), std::size_t(512) * 1024);
    EXPECT_LE(reserve.data() + reserve.size(), static_cast<char*>(sbrk(0)));
    EXPECT_LT(ResidentPages(reserve, page), pages / 2);

    PopulateStartupHeap();
    EXPECT_EQ(ResidentPages(reserve, page), pages);

    // Malloc hands the reserve out as it is, without growing the heap again.
    constexpr std::size_t kBlock = 64 * 1024;
    char* const top = static_cast<char*>(sbrk(0));
    std::vector<void*> blocks;
    bool fromReserve = false;
    while (!fromReserve && blocks.size() < reserve.size() / kBlock) {
        char* block = static_cast<char*>(std::malloc(kBlock));
        blocks.push_back(block);
        fromReserve = block >= reserve.data() && block + kBlock <= reserve.data() + reserve.size();
    }
    EXPECT_TRUE(fromReserve);
    EXPECT_EQ(static_cast<char*>(sbrk(0)), top);
    for (void* block : blocks) std::free(block);
}

// A second reservation keeps the first, and populating twice changes nothing.
TEST(StartupHeapTest, RepeatedCallsKeepTheReserve) {
    ReserveStartupHeap();
    const std::span<char> first = StartupHeapReserve();
    ReserveStartupHeap();
    PopulateStartupHeap();
    PopulateStartupHeap();
    EXPECT_EQ(StartupHeapReserve().data(), first.data());
    EXPECT_EQ(StartupHeapReserve().size(), first.size());
}
