#include "info/InformationCache.h"

#include "engine/QKGlobalFiles.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FileWrites.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

namespace InformationCache {

namespace {

std::mutex& fileLock()
{
    static std::mutex lock;
    return lock;
}

// What keep() has handed to the worker pool and is not yet in the file: a read finds it here.
struct Kept {
    std::mutex mutex;
    std::map<std::string, std::pair<std::uint64_t, qk::Plist>> values; // key: (generation, value)
    std::uint64_t generation = 0;
    // A write is on the pool's queue and has not taken the values yet: a value kept now goes
    // with it, and answers that come together cost one write instead of one each.
    bool writeQueued = false;
};

Kept& kept()
{
    static Kept values;
    return values;
}

// The file as last read or written, with its time and size then: answers that come one after the
// other are each a change of it, and reading and parsing the whole file again for each cost more
// than the change. Another writer's change (the seed copied again) shows in the time or size.
struct Remembered {
    qk::FileWrites::Stamp stamp;
    qk::Plist cache;
};

Remembered& remembered()
{
    static Remembered file;
    return file;
}

// The caller holds the file lock and may change what it gets only to write it back.
qk::Plist readLocked()
{
    auto& file = remembered();
    const std::string at = path();
    if (auto stamp = qk::FileWrites::stampOf(at); stamp && stamp == file.stamp)
        return file.cache;
    // Null when the file is missing; a damaged copy is dropped.
    file.cache = qk::Plist::readCacheFile(at, qk::Plist::Type::Dictionary);
    file.stamp = file.cache.isNull() ? std::nullopt : qk::FileWrites::stampOf(at);
    return file.cache;
}

// Sets the values and writes the whole file back atomically; the caller holds the file lock.
// Nothing is written when the file is missing or cannot be read.
bool storeLocked(const std::map<std::string, qk::Plist>& values)
{
    std::string keys;
    for (const auto& [key, value] : values)
        keys += (keys.empty() ? "" : ", ") + key;
    qk::Plist cache = readLocked();
    if (cache.isNull()) {
        qk::NSLog("information cache: no cache file, key " + keys + " not stored");
        return false;
    }
    for (const auto& [key, value] : values)
        cache.set(key, value.deepCopy());
    // A copy of what the servers said: a file a crash left damaged is dropped at its next read,
    // and the page copies the seed again.
    auto& file = remembered();
    if (!cache.writeFile(path(), qk::Plist::Atomically::AsCache)) {
        file.stamp.reset(); // read again: what is in memory is not what the file holds
        qk::NSLog("information cache: writing key " + keys + " failed");
        return false;
    }
    file.stamp = qk::FileWrites::stampOf(path());
    return true;
}

// Writes every value kept so far in one read-change-write of the file: answers that come together
// cost one write, not one each behind the same lock. A value kept while the file is written stays
// for the write its own keep() queued.
void writeKept()
{
    std::lock_guard guard(fileLock());
    std::map<std::string, std::pair<std::uint64_t, qk::Plist>> taken;
    {
        auto& waiting = kept();
        std::lock_guard lock(waiting.mutex);
        waiting.writeQueued = false;
        taken = waiting.values;
    }
    if (taken.empty())
        return;
    std::map<std::string, qk::Plist> values;
    for (const auto& [key, value] : taken)
        values.emplace(key, value.second);
    storeLocked(values);
    // Forgotten whether the write landed or not: a read then goes to the file, as after setValue.
    auto& written = kept();
    std::lock_guard lock(written.mutex);
    for (const auto& [key, value] : taken) {
        if (auto found = written.values.find(key); found != written.values.end() && found->second.first == value.first)
            written.values.erase(found);
    }
}

} // namespace

std::string path()
{
    return QKGlobal::GetDemainDocFilePath(std::string(kName) + ".plist");
}

void copySeed()
{
    std::lock_guard guard(fileLock());
    QKGlobal::isFileExsiteInDocuments(kName);
}

qk::Plist value(const std::string& key)
{
    {
        auto& pending = kept();
        std::lock_guard lock(pending.mutex);
        if (auto found = pending.values.find(key); found != pending.values.end())
            return found->second.second;
    }
    std::lock_guard guard(fileLock());
    return readLocked().get(key).deepCopy();
}

bool setValue(const std::string& key, qk::Plist value)
{
    std::lock_guard guard(fileLock());
    {
        // A value kept for the pool's write is older than this one: it must not land after it.
        auto& pending = kept();
        std::lock_guard lock(pending.mutex);
        pending.values.erase(key);
    }
    return storeLocked({ { key, std::move(value) } });
}

void keep(const std::string& key, qk::Plist value)
{
    auto& pending = kept();
    std::uint64_t generation;
    {
        std::lock_guard lock(pending.mutex);
        generation = ++pending.generation;
        pending.values[key] = { generation, std::move(value) };
        if (std::exchange(pending.writeQueued, true))
            return;
    }
    if (qk::dispatchGlobal(writeKept))
        return;
    // At exit the pool refuses work: the value goes with the answer, as a cache's may.
    std::lock_guard lock(pending.mutex);
    pending.writeQueued = false;
    if (auto found = pending.values.find(key); found != pending.values.end() && found->second.first == generation)
        pending.values.erase(found);
}

} // namespace InformationCache
