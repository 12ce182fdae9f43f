#include "platform/foundation/DeviceInfo.h"

#include <mutex>

namespace qk {

namespace {

std::mutex& lock()
{
    static std::mutex mutex;
    return mutex;
}

DeviceInfo& current()
{
    static DeviceInfo info;
    return info;
}

} // namespace

DeviceInfo deviceInfo()
{
    std::lock_guard guard(lock());
    return current();
}

void setDeviceInfo(DeviceInfo info)
{
    std::lock_guard guard(lock());
    current() = std::move(info);
}

} // namespace qk
