#include "platform/foundation/Heap.h"

#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace qk {

void prepareHeap()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitizers bring their own allocator.
    return;
#else
    // The first-visits benchmark sets a launch with the plain heap beside one with this.
    if (const char* heap = std::getenv("QK_HEAP"); heap && std::string_view(heap) == "plain")
        return;
    // Every first touch of a fresh page of memory is a fault of its own, and a fault is dear (under a
    // hypervisor several times the cost of clearing the page). A launch touches tens of megabytes:
    // the pictures, the frame, the fonts, the database pages. So the heap is laid out once, large,
    // in huge pages that come a fault per two megabytes, and what is freed stays for the next use.
    constexpr std::size_t kHugePage = std::size_t(2) << 20;
    constexpr std::size_t kReserve = std::size_t(128) << 20; // address space; pages come as touched
    // One heap for every thread, so the worker pool's allocations land in the same huge pages.
    mallopt(M_ARENA_MAX, 1);
    // Pictures come from the heap too, instead of mappings of their own faulted page by page.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    mallopt(M_TOP_PAD, int(kReserve));
    auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
    // Through a volatile pointer: a compiler may drop a malloc that is freed unused.
    void* volatile grown = malloc(kHugePage);
    auto start = reinterpret_cast<std::uintptr_t>(static_cast<void*>(grown));
    free(grown);
    auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
    // From the freed block on, the heap is free space that only the header of its top chunk, below
    // the block, describes.
    std::uintptr_t aligned = (start + 64 + kHugePage - 1) & ~(kHugePage - 1);
    if (!grown || after <= aligned + kHugePage)
        return; // the heap did not grow where it was (no brk heap): nothing to lay out
    std::size_t length = (after - aligned) & ~(kHugePage - 1);
    // The growth wrote a chunk header above the boundary; a small page left there would keep its
    // two megabytes in small pages.
    madvise(reinterpret_cast<void*>(aligned), length, MADV_DONTNEED);
    madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);
    // The part below the first huge-page boundary is filled in one call rather than a fault a page.
    std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    std::uintptr_t from = before & ~(page - 1);
    if (aligned > from)
        madvise(reinterpret_cast<void*>(from), aligned - from, MADV_POPULATE_WRITE);
#endif
}

} // namespace qk
