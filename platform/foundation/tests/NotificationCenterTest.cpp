#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Dispatch.h"
#include "testing/VirtualClock.h"

#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Observer {
    std::vector<std::string> received;
};

const int keyboard = 0;
const int otherSender = 0;

} // namespace

TEST(NotificationCenter, DeliversByNameAndSender)
{
    struct Case {
        const char* observedName;
        const void* observedSender;
        const char* postedName;
        const void* postedSender;
        bool delivered;
    };
    const Case cases[] {
        { "MessageSendNotification", nullptr, "MessageSendNotification", nullptr, true },
        { "MessageSendNotification", nullptr, "MessageSendNotification", &keyboard, true },
        { "MessageSendNotification", nullptr, "Other", nullptr, false },
        { "KeyboardWillShow", &keyboard, "KeyboardWillShow", &keyboard, true },
        { "KeyboardWillShow", &keyboard, "KeyboardWillShow", &otherSender, false },
        { "KeyboardWillShow", &keyboard, "KeyboardWillShow", nullptr, false },
        { "", nullptr, "Anything", nullptr, true },
        { "", &keyboard, "Anything", &otherSender, false },
    };
    for (auto& each : cases) {
        SCOPED_TRACE(std::string(each.observedName) + " / " + each.postedName);
        qk::NotificationCenter center;
        auto observer = std::make_shared<Observer>();
        center.addObserver(
            observer, each.observedName,
            [&](const qk::Notification& n) {
                EXPECT_EQ(n.object, each.postedSender);
                observer->received.push_back(n.name);
            },
            each.observedSender);
        center.post(each.postedName, each.postedSender);
        EXPECT_EQ(observer->received.size(), each.delivered ? 1u : 0u);
    }
}

TEST(NotificationCenter, RemovedOrGoneObserversReceiveNothing)
{
    struct Case {
        const char* name;
        std::function<void(qk::NotificationCenter&, std::shared_ptr<Observer>&)> remove;
    };
    const Case cases[] {
        { "removed from every name", [](auto& center, auto& observer) { center.removeObserver(observer); } },
        { "removed from that name",
            [](auto& center, auto& observer) { center.removeObserver(observer, "LocalhostAdressesResolved"); } },
        { "gone", [](auto&, auto& observer) { observer.reset(); } },
    };
    for (auto& each : cases) {
        SCOPED_TRACE(each.name);
        qk::NotificationCenter center;
        auto observer = std::make_shared<Observer>();
        int received = 0;
        center.addObserver(observer, "LocalhostAdressesResolved", [&](auto&) { ++received; });
        each.remove(center, observer);
        center.post("LocalhostAdressesResolved");
        EXPECT_EQ(received, 0);
    }
}

TEST(NotificationCenter, RemovingOneNameKeepsTheOthers)
{
    qk::NotificationCenter center;
    auto observer = std::make_shared<Observer>();
    auto other = std::make_shared<Observer>();
    for (const char* name : { "A", "B" }) {
        center.addObserver(observer, name, [&](auto& n) { observer->received.push_back(n.name); });
        center.addObserver(other, name, [&](auto& n) { other->received.push_back(n.name); });
    }
    center.removeObserver(observer, "A");
    center.post("A");
    center.post("B");
    EXPECT_EQ(observer->received, (std::vector<std::string> { "B" }));
    EXPECT_EQ(other->received, (std::vector<std::string> { "A", "B" }));
}

// A page that re-registers on each notification must not hear the same one twice, and an observer
// removed by an earlier one during a delivery must not hear it.
TEST(NotificationCenter, ChangesDuringADeliveryApplyToTheNextPost)
{
    qk::NotificationCenter center;
    auto page = std::make_shared<Observer>();
    auto later = std::make_shared<Observer>();
    std::function<void(const qk::Notification&)> onResolved = [&](const qk::Notification& n) {
        page->received.push_back(n.name);
        center.removeObserver(page, "Resolved");
        center.addObserver(page, "Resolved", onResolved);
        center.removeObserver(later);
    };
    center.addObserver(page, "Resolved", onResolved);
    center.addObserver(later, "Resolved", [&](auto& n) { later->received.push_back(n.name); });
    center.post("Resolved");
    center.post("Resolved");
    EXPECT_EQ(page->received.size(), 2u);
    EXPECT_TRUE(later->received.empty());
}

TEST(NotificationCenter, APostFromAWorkerIsDeliveredOnTheMainLoop)
{
    qk::testing::VirtualClockGuard clock;
    qk::NotificationCenter center;
    auto observer = std::make_shared<Observer>();
    auto removedBeforeDelivery = std::make_shared<Observer>();
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::thread::id> deliveredOn;
    center.addObserver(
        observer, "MessageSendNotification", [&](auto&) { deliveredOn.push_back(std::this_thread::get_id()); });
    bool removedHeard = false;
    center.addObserver(removedBeforeDelivery, "MessageSendNotification", [&](auto&) { removedHeard = true; });

    std::atomic<bool> posted = false;
    qk::dispatchGlobal([&] {
        center.post("MessageSendNotification");
        posted = true;
    });
    // Nothing reaches the observers until the main loop runs, even once the worker has posted.
    while (!posted)
        std::this_thread::yield();
    EXPECT_TRUE(deliveredOn.empty());
    center.removeObserver(removedBeforeDelivery);

    clock.advance(0);
    EXPECT_EQ(deliveredOn, std::vector<std::thread::id> { mainThread });
    EXPECT_FALSE(removedHeard);
}
