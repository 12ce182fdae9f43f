#pragma once

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/RunLoop.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace qk {

struct Notification {
    std::string name;
    const void* object = nullptr; // the sender, compared by identity only
    Plist userInfo;
};

// Broadcasts named notifications to observers on the main thread.
class NotificationCenter {
public:
    NotificationCenter();
    static NotificationCenter& defaultCenter();

    // Calls `handler` for each notification named `name` (any name when empty) from `object` (any
    // sender when null), until the observer is removed or gone.
    void addObserver(Owner observer, std::string name, std::function<void(const Notification&)> handler,
        const void* object = nullptr);
    // Every registration of `observer`, or only those for `name`. A removed observer also misses
    // notifications posted earlier whose delivery has not happened yet.
    void removeObserver(const Owner& observer);
    void removeObserver(const Owner& observer, std::string_view name);

    // On the main thread the observers run before post returns. From any other thread the delivery
    // is posted to the main loop, because observers touch views.
    void post(std::string name, const void* object = nullptr, Plist userInfo = {});

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace qk
