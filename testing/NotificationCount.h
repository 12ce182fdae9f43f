#pragma once

#include "platform/foundation/NotificationCenter.h"

#include <memory>
#include <string>

namespace qk::testing {

// Counts the notifications of one name posted on the default centre while it lives.
class NotificationCount {
public:
    explicit NotificationCount(std::string name)
    {
        NotificationCenter::defaultCenter().addObserver(
            m_token, std::move(name), [this](const Notification&) { ++m_count; });
    }
    NotificationCount(const NotificationCount&) = delete;
    NotificationCount& operator=(const NotificationCount&) = delete;

    int count() const { return m_count; }
    void reset() { m_count = 0; }

private:
    std::shared_ptr<int> m_token = std::make_shared<int>();
    int m_count = 0;
};

} // namespace qk::testing
