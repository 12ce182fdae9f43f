#pragma once

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ViewController.h"

#include <memory>

// A page slid in over the page that opened it announces, as it starts to leave, that it closed,
// with that opener as the notification's object, instead of calling into it. An opener that
// follows its covering pages listens for closings addressed to itself (the main screen re-applies
// its look then). What pages show of the memos follows the store's own change notification.
namespace PageClosed {

inline constexpr const char* kNotification = "QKPageDidCloseOverOpener";

// The identity an opener is addressed by.
inline const void* address(const qk::ViewController& opener)
{
    return &opener;
}

inline void announce(const std::weak_ptr<qk::ViewController>& opener)
{
    if (auto page = opener.lock())
        qk::NotificationCenter::defaultCenter().post(kNotification, address(*page));
}

} // namespace PageClosed
