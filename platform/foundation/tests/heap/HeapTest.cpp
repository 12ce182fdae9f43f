// prepareHeap() as the shipped program runs it: this test program is built without the
// sanitizers, whose allocator would take the place of the one it lays out.
#include "platform/foundation/Heap.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <glib.h>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::size_t residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * std::size_t(sysconf(_SC_PAGESIZE));
}

constexpr std::size_t kMiB = std::size_t(1) << 20;

// One process's heap, laid out once for the whole program (as main does).
class PreparedHeap : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_residentBefore = residentBytes();
        qk::prepareHeap();
        s_residentAfter = residentBytes();
    }
    // In the heap that grows from the program's data ("[heap]" of the process's map), not in a
    // mapping of its own.
    static bool inHeap(const void* p)
    {
        auto at = reinterpret_cast<std::uintptr_t>(p);
        std::ifstream maps("/proc/self/maps");
        std::string line;
        while (std::getline(maps, line)) {
            if (!line.ends_with("[heap]"))
                continue;
            std::uintptr_t from = std::stoull(line.substr(0, line.find('-')), nullptr, 16);
            std::uintptr_t to = std::stoull(line.substr(line.find('-') + 1), nullptr, 16);
            return at >= from && at < to;
        }
        return false;
    }
    static inline std::size_t s_residentBefore = 0, s_residentAfter = 0;
};

TEST_F(PreparedHeap, CostsLittleMemoryUntilUsed)
{
    // Address space is reserved in plenty; only what the set-up fills is resident.
    EXPECT_LT(s_residentAfter, s_residentBefore + 6 * kMiB);
}

TEST_F(PreparedHeap, KeepsPicturesInTheHeapAndReusesTheirMemory)
{
    // A full-screen picture at three pixels a point.
    constexpr std::size_t picture = 1242 * 2208 * 4;
    void* first = std::malloc(picture);
    ASSERT_TRUE(first);
    EXPECT_TRUE(inHeap(first));
    std::memset(first, 1, picture);
    std::free(first);
    std::size_t resident = residentBytes();
    for (int i = 0; i < 8; ++i) {
        void* again = std::malloc(picture);
        ASSERT_TRUE(again);
        std::memset(again, 2, picture);
        std::free(again);
    }
    // Pictures made and dropped page after page take the same memory again.
    EXPECT_LT(residentBytes(), resident + 4 * kMiB);
}

// Threads that allocate at once (the threads that lay out a long paste) do not queue for one heap.
TEST_F(PreparedHeap, AThreadAllocatesInAHeapOfItsOwn)
{
    void* fromWorker = nullptr;
    std::thread([&] { fromWorker = std::malloc(64 * 1024); }).join();
    ASSERT_TRUE(fromWorker);
    EXPECT_FALSE(inHeap(fromWorker));
    std::free(fromWorker);
}

// GLib's small objects (Pango's by the hundred thousand for a long text) come from the heap, so
// that what is freed can go back to the system, rather than from caches of GLib's own.
TEST_F(PreparedHeap, GLibsSmallObjectsComeFromTheHeap)
{
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    EXPECT_TRUE(g_slice_get_config(G_SLICE_CONFIG_ALWAYS_MALLOC));
    G_GNUC_END_IGNORE_DEPRECATIONS
}

TEST_F(PreparedHeap, FreedMemoryGoesBackWhenAskedFor)
{
    // Many small blocks, as a long text's layout is made of, on two threads.
    std::vector<void*> blocks[2];
    auto fill = [](std::vector<void*>& into) {
        for (int i = 0; i < 24 * 1024; ++i) {
            into.push_back(std::malloc(1024));
            std::memset(into.back(), 1, 1024);
        }
    };
    std::thread other(fill, std::ref(blocks[1]));
    fill(blocks[0]);
    other.join();
    std::size_t used = residentBytes();
    for (auto& some : blocks)
        for (void* block : some)
            std::free(block);
    // Kept for the next use,
    EXPECT_GT(residentBytes(), used - 8 * kMiB);
    // until a large piece of work has gone.
    qk::returnFreedMemory();
    EXPECT_LT(residentBytes(), used - 40 * kMiB);
}

} // namespace
