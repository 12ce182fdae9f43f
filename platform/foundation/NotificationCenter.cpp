#include "platform/foundation/NotificationCenter.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace qk {

struct NotificationCenter::State {
    struct Registration {
        Owner observer;
        std::string name;
        const void* object;
        std::function<void(const Notification&)> handler;
        bool removed = false; // read and written under the mutex
    };

    void deliver(const Notification& notification)
    {
        std::vector<std::shared_ptr<Registration>> matching;
        {
            std::lock_guard lock(mutex);
            std::erase_if(registrations, [](auto& each) { return each->observer.isGone(); });
            for (auto& each : registrations) {
                if ((each->name.empty() || each->name == notification.name)
                    && (!each->object || each->object == notification.object))
                    matching.push_back(each);
            }
        }
        for (auto& each : matching) {
            // An earlier observer may have removed this one.
            bool removed;
            {
                std::lock_guard lock(mutex);
                removed = each->removed;
            }
            if (!removed)
                each->observer.runIfAlive([&] { each->handler(notification); });
        }
    }

    template <typename Which> void remove(Which which)
    {
        std::lock_guard lock(mutex);
        std::erase_if(registrations, [&](auto& each) {
            if (!which(*each))
                return false;
            each->removed = true;
            return true;
        });
    }

    std::mutex mutex;
    std::vector<std::shared_ptr<Registration>> registrations;
};

NotificationCenter::NotificationCenter()
    : m_state(std::make_shared<State>())
{
}

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(
    Owner observer, std::string name, std::function<void(const Notification&)> handler, const void* object)
{
    auto registration = std::make_shared<State::Registration>(
        State::Registration { std::move(observer), std::move(name), object, std::move(handler) });
    std::lock_guard lock(m_state->mutex);
    m_state->registrations.push_back(std::move(registration));
}

void NotificationCenter::removeObserver(const Owner& observer)
{
    m_state->remove([&](const State::Registration& each) { return each.observer.isSame(observer); });
}

void NotificationCenter::removeObserver(const Owner& observer, std::string_view name)
{
    m_state->remove(
        [&](const State::Registration& each) { return each.observer.isSame(observer) && each.name == name; });
}

void NotificationCenter::post(std::string name, const void* object, Plist userInfo)
{
    Notification notification { std::move(name), object, std::move(userInfo) };
    auto& loop = RunLoop::main();
    if (loop.isMainThread()) {
        m_state->deliver(notification);
        return;
    }
    loop.post(Owner(), [state = m_state, notification = std::move(notification)] { state->deliver(notification); });
}

} // namespace qk
