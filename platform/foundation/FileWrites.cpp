#include "platform/foundation/FileWrites.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"

#include <filesystem>
#include <map>
#include <vector>

namespace qk {

namespace {

std::mutex& filesMutex()
{
    static auto* mutex = new std::mutex;
    return *mutex;
}

// Never destroyed: a job of the pool may hold a file's writes while the program ends.
std::map<std::string, std::shared_ptr<FileWrites>>& allFiles()
{
    static auto* files = new std::map<std::string, std::shared_ptr<FileWrites>>;
    return *files;
}

} // namespace

std::shared_ptr<FileWrites> FileWrites::of(const std::string& path)
{
    std::lock_guard guard(filesMutex());
    auto& writes = allFiles()[path];
    if (!writes)
        writes = std::make_shared<FileWrites>(path);
    return writes;
}

bool FileWrites::settleAll()
{
    std::vector<std::shared_ptr<FileWrites>> files;
    {
        std::lock_guard guard(filesMutex());
        for (const auto& [path, writes] : allFiles())
            files.push_back(writes);
    }
    bool ok = true;
    for (const auto& writes : files) {
        std::unique_lock held(writes->lock);
        // Only a write made now tells: a file written long ago may have failed since forgotten.
        const bool pending = writes->queued || writes->writing;
        writes->writeQueued(held);
        ok = !(pending && writes->failed) && ok;
    }
    return ok;
}

void FileWrites::settle(const std::string& path)
{
    auto writes = of(path);
    std::unique_lock held(writes->lock);
    writes->writeQueued(held);
}

FileWrites::FileWrites(std::string file)
    : path(std::move(file))
{
}

FileWrites::Stamp FileWrites::stampOf(const std::string& path)
{
    auto time = files::modificationTime(path);
    auto size = files::size(path);
    if (!time || !size)
        return std::nullopt;
    return std::pair { *time, *size };
}

bool FileWrites::write(std::unique_lock<std::mutex>& held, std::string bytes, std::uint64_t by, Wait wait)
{
    queued = std::move(bytes);
    queuedBy = by;
    if (wait == Wait::No) {
        if (scheduled)
            return false;
        scheduled = true;
        held.unlock();
        bool taken = dispatchGlobal([shared = shared_from_this()] {
            std::unique_lock locked(shared->lock);
            shared->scheduled = false;
            shared->writeQueued(locked);
        });
        held.lock();
        if (taken)
            return false;
        scheduled = false; // the pool has shut down
    }
    writeQueued(held);
    return true;
}

void FileWrites::writeQueued(std::unique_lock<std::mutex>& held)
{
    idle.wait(held, [this] { return !writing; });
    while (queued) {
        std::string bytes = std::move(*queued);
        queued.reset();
        std::uint64_t by = queuedBy;
        writing = true;
        held.unlock();
        std::filesystem::path folder = std::filesystem::path(path).parent_path();
        if (!folder.empty())
            files::createDirectories(folder.string());
        bool ok = files::writeAtomically(path, bytes);
        if (!ok)
            logWarning("Cannot write " + path);
        Stamp stamp = stampOf(path);
        held.lock();
        writing = false;
        failed = !ok;
        written = stamp;
        writtenBy = by;
        idle.notify_all();
    }
}

} // namespace qk
