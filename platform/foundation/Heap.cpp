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

namespace {

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
bool plainHeap()
{
    const char* heap = std::getenv("QK_HEAP");
    return heap && std::string_view(heap) == "plain";
}

// GLib's slice allocator (GLib before 2.76) keeps what Pango frees, a long text's layout taken
// back for one, in caches of its own: tens of megabytes that the heap never sees again. Told to
// take its objects from the heap, it hands them back. It reads its settings when GLib is loaded,
// before main and before the C library's environment can be changed, so they are set from the
// program's pre-initialisers, which run before any library's: only a program (never a plug-in)
// has them, and they come with prepareHeap. Weak: a program without GLib has none to set.
extern "C" [[gnu::weak]] void g_slice_set_config(int key, std::int64_t value);
constexpr int kSliceAlwaysMalloc = 1; // G_SLICE_CONFIG_ALWAYS_MALLOC

void sliceFromTheHeap(int, char**, char** environment)
{
    // The C library's getenv is not ready yet.
    for (char** variable = environment; variable && *variable; ++variable) {
        if (std::string_view(*variable) == "QK_HEAP=plain")
            return;
    }
    if (g_slice_set_config)
        g_slice_set_config(kSliceAlwaysMalloc, 1);
}
[[gnu::section(".preinit_array"), gnu::used]] void (*const sliceFromTheHeapFirst)(int, char**, char**)
    = sliceFromTheHeap;
#endif

} // namespace

void prepareHeap()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitizers bring their own allocator.
    return;
#else
    // The first-visits benchmark sets a launch with the plain heap beside one with this.
    if (plainHeap())
        return;
    // Every first touch of a fresh page of memory is a fault of its own, and a fault is dear (under a
    // hypervisor several times the cost of clearing the page). A launch touches tens of megabytes:
    // the pictures, the frame, the fonts, the database pages. So the heap is laid out once, large,
    // in huge pages that come a fault per two megabytes, and what is freed stays for the next use
    // (until a large piece of work gives it back: returnFreedMemory).
    constexpr std::size_t kHugePage = std::size_t(2) << 20;
    constexpr std::size_t kReserve = std::size_t(128) << 20; // address space; pages come as touched
    // Each thread keeps the heap of its own that the C library gives it: threads that allocate
    // at once (the layout threads of a long paste, each with its Pango objects by the hundred
    // thousand) would otherwise queue for one heap's lock, and a paste laid out beside the main
    // thread took four times the processor time it takes alone. Only the main thread's heap is
    // laid out here.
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
