#include "pages/SubsystemCalls.h"

#include "platform/foundation/Log.h"

#include <array>
#include <mutex>
#include <string>

namespace SubsystemCalls {

namespace {

constexpr std::size_t kCallCount = static_cast<std::size_t>(SubsystemCall::prepareInformationPage) + 1;

constexpr std::array<std::string_view, kCallCount> kNames { "SetBackgroundRemaind", "setReminderBmemoArray",
    "setReminderTiQianBmemoArray", "setYuJingGroundReminder", "setbackGroundReminder", "prepareWeatherPage",
    "prepareMemoList", "prepareInformationPage" };

// The warning refresh runs on a worker thread while the main thread may register.
std::mutex& tableLock()
{
    static std::mutex lock;
    return lock;
}

std::array<std::function<void()>, kCallCount>& functions()
{
    static std::array<std::function<void()>, kCallCount> table;
    return table;
}

} // namespace

std::string_view name(SubsystemCall call)
{
    return kNames.at(static_cast<std::size_t>(call));
}

void registerCall(SubsystemCall call, std::function<void()> function)
{
    std::lock_guard guard(tableLock());
    functions().at(static_cast<std::size_t>(call)) = std::move(function);
}

void forgetAll()
{
    std::lock_guard guard(tableLock());
    functions().fill({});
}

void run(SubsystemCall call)
{
    std::function<void()> function;
    {
        std::lock_guard guard(tableLock());
        function = functions().at(static_cast<std::size_t>(call));
    }
    if (!function) {
        qk::NSLog(std::string(name(call)) + " is not built yet");
        return;
    }
    function();
}

} // namespace SubsystemCalls
