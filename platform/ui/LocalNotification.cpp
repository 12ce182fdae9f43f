#include "platform/ui/LocalNotification.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/Application.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace qk {

namespace {

// "yyyy-MM-dd HH:mm:ss" of a wall-clock time.
std::string wallClock(Date date)
{
    DateComponents c = components(date);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, c.hour, c.minute,
        int(c.second));
    return buffer;
}

std::optional<Date> parseWallClock(const std::string& text)
{
    int y, mo, d, h, mi, s;
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6)
        return std::nullopt;
    return dateFrom(y, mo, d, h, mi, s);
}

} // namespace

Plist LocalNotification::toPlist() const
{
    Plist plist = Plist::dictionary();
    if (fireDate) {
        plist.set("fireDate", fireDate->timeIntervalSince1970());
        if (usesDeviceTimeZone)
            plist.set("wallClock", wallClock(*fireDate));
    }
    plist.set("alertBody", alertBody);
    plist.set("hasAction", hasAction);
    plist.set("alertAction", alertAction);
    plist.set("soundName", soundName);
    plist.set("badge", applicationIconBadgeNumber);
    plist.set("userInfo", userInfo ? userInfo : Plist::dictionary());
    return plist;
}

LocalNotification LocalNotification::fromPlist(const Plist& plist)
{
    LocalNotification n;
    if (plist.contains("fireDate"))
        n.fireDate = Date(plist.get("fireDate").real());
    if (plist.contains("wallClock")) {
        n.usesDeviceTimeZone = true;
        if (auto date = parseWallClock(plist.get("wallClock").string()))
            n.fireDate = date; // read in the zone the device has now
    }
    n.alertBody = plist.get("alertBody").string();
    n.hasAction = plist.get("hasAction").boolean();
    n.alertAction = plist.get("alertAction").string();
    n.soundName = plist.get("soundName").string();
    n.applicationIconBadgeNumber = int(plist.get("badge").integer());
    n.userInfo = plist.get("userInfo");
    return n;
}

bool LocalNotification::operator==(const LocalNotification& other) const
{
    return fireDate == other.fireDate && alertBody == other.alertBody && alertAction == other.alertAction
        && soundName == other.soundName && applicationIconBadgeNumber == other.applicationIconBadgeNumber
        && userInfo == other.userInfo;
}

LocalNotifications& LocalNotifications::shared()
{
    static LocalNotifications notifications;
    return notifications;
}

void LocalNotifications::loadIfNeeded()
{
    std::string path = Sandbox::home() + "/Library/LocalNotifications.plist";
    if (path == m_path)
        return;
    // A new sandbox (a new installation, or the next test): its own store.
    m_path = path;
    m_pending.clear();
    m_banners.clear();
    Plist stored = Plist::readStateFile(path, Plist::Type::Array);
    for (auto& item : stored.items())
        m_pending.push_back(LocalNotification::fromPlist(item));
    rearm();
}

void LocalNotifications::save() const
{
    Plist list = Plist::array();
    for (auto& n : m_pending)
        list.append(n.toPlist());
    files::createDirectories(Sandbox::home() + "/Library");
    if (!list.writeFile(m_path, Plist::Atomically::Yes))
        logWarning("Local notifications could not be saved to " + m_path);
}

Date LocalNotifications::dueDate(const LocalNotification& n) const
{
    return n.fireDate.value_or(Date(qk::now()));
}

void LocalNotifications::schedule(const LocalNotification& notification)
{
    loadIfNeeded();
    LocalNotification copy = notification;
    if (copy.userInfo.isNull())
        copy.userInfo = Plist::dictionary();
    auto at = std::upper_bound(m_pending.begin(), m_pending.end(), dueDate(copy),
        [&](Date due, const LocalNotification& other) { return due < dueDate(other); });
    m_pending.insert(at, copy);
    changed();
}

std::vector<LocalNotification> LocalNotifications::scheduled()
{
    loadIfNeeded();
    return m_pending;
}

void LocalNotifications::cancel(const LocalNotification& notification)
{
    loadIfNeeded();
    auto it = std::find(m_pending.begin(), m_pending.end(), notification);
    if (it == m_pending.end())
        return;
    m_pending.erase(it);
    changed();
}

void LocalNotifications::cancelAll()
{
    loadIfNeeded();
    if (m_pending.empty())
        return;
    m_pending.clear();
    changed();
}

LocalNotifications::Batch::Batch()
{
    ++shared().m_openBatches;
}

LocalNotifications::Batch::~Batch()
{
    auto& notifications = shared();
    if (--notifications.m_openBatches > 0 || !std::exchange(notifications.m_changedInBatch, false))
        return;
    notifications.save();
    notifications.rearm();
}

void LocalNotifications::changed()
{
    if (m_openBatches > 0) {
        m_changedInBatch = true;
        return;
    }
    save();
    rearm();
}

void LocalNotifications::rearm()
{
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
    if (m_pending.empty())
        return;
    double wait = std::max(0.0, dueDate(m_pending.front()).timeIntervalSinceDate(Date(qk::now())));
    m_timer = performAfterDelay(Owner(m_life), Seconds(wait), [this] { deliverDue(); });
}

void LocalNotifications::deliverDue()
{
    loadIfNeeded();
    Date now(qk::now());
    std::vector<LocalNotification> due;
    while (!m_pending.empty() && dueDate(m_pending.front()) <= now) {
        due.push_back(m_pending.front());
        m_pending.erase(m_pending.begin());
    }
    if (!due.empty())
        save();
    rearm();
    for (auto& n : due)
        deliver(n);
}

void LocalNotifications::deliver(const LocalNotification& n)
{
    Application& app = Application::shared();
    auto state = app.state();
    if (state == Application::State::Active || state == Application::State::Inactive) {
        if (auto* delegate = app.delegate())
            delegate->didReceiveLocalNotification(app, n);
        return;
    }
    if (n.applicationIconBadgeNumber > 0)
        app.setApplicationIconBadgeNumber(n.applicationIconBadgeNumber);
    if (n.alertBody.empty())
        return; // a badge-only notification shows nothing
    m_banners.push_back(n);
    if (m_bannerHandler)
        m_bannerHandler(n);
}

void LocalNotifications::openBanner(std::size_t index)
{
    if (index >= m_banners.size())
        return;
    LocalNotification n = m_banners[index];
    m_banners.clear();
    Application& app = Application::shared();
    app.enterForeground();
    if (auto* delegate = app.delegate(); delegate && app.state() == Application::State::Inactive)
        delegate->didReceiveLocalNotification(app, n);
    app.becomeActive();
}

void Application::scheduleLocalNotification(const LocalNotification& notification)
{
    LocalNotifications::shared().schedule(notification);
}

std::vector<LocalNotification> Application::scheduledLocalNotifications() const
{
    return LocalNotifications::shared().scheduled();
}

void Application::cancelLocalNotification(const LocalNotification& notification)
{
    LocalNotifications::shared().cancel(notification);
}

void Application::cancelAllLocalNotifications()
{
    LocalNotifications::shared().cancelAll();
}

} // namespace qk
