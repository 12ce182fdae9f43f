#include "info/InformationCache.h"

#include "engine/QKGlobalFiles.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"

#include <mutex>

namespace InformationCache {

namespace {

std::mutex& fileLock()
{
    static std::mutex lock;
    return lock;
}

qk::Plist readLocked()
{
    // Null when the file is missing; a damaged file is kept aside.
    return qk::Plist::readStateFile(path(), qk::Plist::Type::Dictionary);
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
    std::lock_guard guard(fileLock());
    return readLocked().get(key);
}

bool setValue(const std::string& key, qk::Plist value)
{
    std::lock_guard guard(fileLock());
    qk::Plist cache = readLocked();
    if (cache.isNull()) {
        qk::NSLog("information cache: no cache file, key " + key + " not stored");
        return false;
    }
    cache.set(key, std::move(value));
    if (!cache.writeFile(path(), qk::Plist::Atomically::Yes)) {
        qk::NSLog("information cache: writing key " + key + " failed");
        return false;
    }
    return true;
}

} // namespace InformationCache
