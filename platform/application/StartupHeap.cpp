#include "platform/application/StartupHeap.h"

#if defined(__GLIBC__) && __has_include(<malloc.h>)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// What the program takes from the heap up to its first painted window, rounded up.
constexpr std::size_t kReserveBytes = std::size_t(1) << 20;

std::span<char> reserve;

}  // namespace

#if defined(__GLIBC__) && defined(M_TOP_PAD) && defined(MADV_POPULATE_WRITE)

void ReserveStartupHeap() {
    if (!reserve.empty() || mallopt(M_TOP_PAD, int(kReserveBytes)) == 0) return;
    // The next growth of the heap takes the reserve with it. Blocks below malloc's mapping threshold
    // come from the heap, so a few of them make it grow now; given back, they become part of the
    // free space at its top, which malloc keeps down to the reserve's size.
    char* const before = static_cast<char*>(sbrk(0));
    std::array<void*, 8> blocks{};
    std::size_t taken = 0;
    while (taken < blocks.size() && static_cast<char*>(sbrk(0)) == before) blocks[taken++] = std::malloc(64 * 1024);
    while (taken > 0) std::free(blocks[--taken]);
    char* const top = static_cast<char*>(sbrk(0));
    if (top == before) return;  // this malloc does not grow its heap by the break
    // The whole pages of what the heap grew by, up to the reserve's size below its new top.
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(top) & ~(page - 1);
    const std::uintptr_t grownFrom = (reinterpret_cast<std::uintptr_t>(before) + page - 1) & ~(page - 1);
    const std::uintptr_t start = std::max(end - kReserveBytes, grownFrom);
    if (start < end) reserve = {reinterpret_cast<char*>(start), std::size_t(end - start)};
}

void PopulateStartupHeap() {
    // An error (an older kernel, a stretch given back meanwhile) leaves the pages to be mapped on
    // first touch, as they would have been.
    if (!reserve.empty()) madvise(reserve.data(), reserve.size(), MADV_POPULATE_WRITE);
}

#else

void ReserveStartupHeap() {}
void PopulateStartupHeap() {}

#endif

std::span<char> StartupHeapReserve() { return reserve; }
