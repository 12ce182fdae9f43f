#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace qk {

// The writes of one file by whole contents, shared by everyone who writes it: the latest bytes
// waiting to be written, and whether a write is under way. One write at a time, so older bytes
// never land after newer ones; bytes queued and not yet written give way to newer ones. An atomic
// replace with its fsync holds a thread for milliseconds: the main loop hands its bytes to the
// worker pool, and whoever must see the file written (a reader, the program's end) waits for it.
class FileWrites : public std::enable_shared_from_this<FileWrites> {
public:
    // The same object for the same path, for as long as the program runs.
    static std::shared_ptr<FileWrites> of(const std::string& path);
    // Writes what every file has queued, after the writes under way (the program's end, the
    // background). False when one could not be written.
    static bool settleAll();
    // The same for one file, before it is read or written some other way.
    static void settle(const std::string& path);

    explicit FileWrites(std::string path);

    enum class Wait { No, Yes };
    // Queues `bytes` of writer `by` in place of what is queued. With Wait::No the worker pool
    // writes them; with Wait::Yes, or once the pool has shut down, they are written before this
    // returns. `held` locks `lock`. True when they were written here (see failed, written).
    bool write(std::unique_lock<std::mutex>& held, std::string bytes, std::uint64_t by, Wait wait);
    // Writes what is queued, after a write under way. `held` locks `lock` on entry and on exit.
    // Whoever must see the file written calls it, so bytes whose job never runs (dropped by the
    // pool at exit) are written by the waiter.
    void writeQueued(std::unique_lock<std::mutex>& held);

    using Stamp = std::optional<std::pair<double, std::uint64_t>>;
    // The file's modification time and size; none when it is missing.
    static Stamp stampOf(const std::string& path);

    const std::string path;
    std::mutex lock;
    std::condition_variable idle;
    std::optional<std::string> queued;
    std::uint64_t queuedBy { 0 }; // the writer whose bytes are queued
    bool scheduled { false }; // a job of the pool will write what is queued
    bool writing { false };
    bool failed { false }; // the last write did not reach the file
    Stamp written; // the file as the last write left it, and whose bytes it holds
    std::uint64_t writtenBy { 0 };
};

} // namespace qk
