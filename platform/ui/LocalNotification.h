#pragma once

#include "platform/foundation/Dates.h"
#include "platform/foundation/PropertyList.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qk {

class Timer;

// A message the system shows at a given time, on behalf of the application.
struct LocalNotification {
    std::optional<Date> fireDate;
    // With a time zone the fire date is a wall-clock time, kept when the device's zone changes;
    // without one it is an absolute instant. Only the device's own zone is offered.
    bool usesDeviceTimeZone = false;
    std::string alertBody;
    bool hasAction = true;
    std::string alertAction;
    std::string soundName; // empty: silent
    int applicationIconBadgeNumber = 0; // 0: leaves the badge alone
    Plist userInfo;

    static constexpr const char* defaultSoundName = "default";

    Plist toPlist() const;
    static LocalNotification fromPlist(const Plist& plist);
    // The same fire date, texts and user info: how cancel() finds a notification.
    bool operator==(const LocalNotification& other) const;
};

// The scheduled notifications, kept in a file of the sandbox (Library/LocalNotifications.plist)
// so they outlive the process, and delivered by the clock. A notification that falls due while
// the application is active or inactive goes to the application delegate; in the background (or
// when the application is not running) the host shows it as a banner, its badge number goes on
// the icon, and a tap on the banner opens the application, whose delegate then receives it.
class LocalNotifications {
public:
    static LocalNotifications& shared();

    // While one is open, schedules and cancels change the store in memory; the outermost one
    // writes the file once as it closes, so a loop of them costs one durable write.
    class [[nodiscard]] Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    void schedule(const LocalNotification& notification);
    // Pending ones, soonest first.
    std::vector<LocalNotification> scheduled();
    void cancel(const LocalNotification& notification);
    void cancelAll();

    // The host shows banners; without a handler they are only remembered.
    void setBannerHandler(std::function<void(const LocalNotification&)> handler)
    {
        m_bannerHandler = std::move(handler);
    }
    // Banners shown since the last openBanner() or clearBanners(), oldest first.
    const std::vector<LocalNotification>& banners() const { return m_banners; }
    // The user taps a banner: the application comes to the front and hears of it.
    void openBanner(std::size_t index);
    void clearBanners() { m_banners.clear(); }

    // Delivers whatever has fallen due; the clock's timer calls it, hosts may too.
    void deliverDue();

private:
    LocalNotifications() = default;
    void loadIfNeeded();
    void save() const;
    // Saves and sets the timer again, or leaves both to the open batch's close.
    void changed();
    void rearm();
    Date dueDate(const LocalNotification& notification) const;
    void deliver(const LocalNotification& notification);

    std::string m_path;
    std::vector<LocalNotification> m_pending;
    std::vector<LocalNotification> m_banners;
    std::function<void(const LocalNotification&)> m_bannerHandler;
    std::shared_ptr<Timer> m_timer;
    int m_openBatches { 0 };
    bool m_changedInBatch { false };
    std::shared_ptr<int> m_life = std::make_shared<int>(0);
};

} // namespace qk
