#include "weather/YuJingReminder.h"

#include "engine/QKGlobalSettings.h"
#include "platform/foundation/Log.h"
#include "platform/net/RequestQueue.h"
#include "platform/ui/LocalNotification.h"
#include "weather/WeatherCity.h"

namespace {

struct LastWarning {
    std::string time;
    std::string text;
};

LastWarning& lastWarning()
{
    static LastWarning last;
    return last;
}

} // namespace

void YuJingReminder::onGetResponse(const std::optional<std::vector<WarningItem>>& items)
{
    auto linked = WarningFeed::linkedItems(items.value_or(std::vector<WarningItem> {}));
    std::string usedId = WeatherCity::usedWeatherId(WeatherCity::storedWeatherId());
    auto row = WeatherCity::row(usedId);
    std::string city = row ? row->name : std::string();
    auto chosen = WarningFeed::chooseWarnings(linked, usedId);
    if (chosen.empty())
        return;

    qk::Plist positions = qk::Plist::array();
    for (int position : chosen)
        positions.append(qk::Plist(std::to_string(position)));
    QKGlobal::SetQKSettingsValue("YuJingArray", positions);

    // The text and time are built for one and for two warnings; with more the earlier ones stay.
    const auto& first = linked[static_cast<std::size_t>(chosen[0])];
    if (chosen.size() == 1) {
        lastWarning() = { first.pubDate, city + WarningFeed::warningName(first.title) };
    } else if (chosen.size() == 2) {
        const auto& second = linked[static_cast<std::size_t>(chosen[1])];
        lastWarning() = { first.pubDate,
            city + WarningFeed::warningName(first.title) + "、" + WarningFeed::warningName(second.title) };
    } else {
        return;
    }
    QKGlobal::SetQKSettingsValue("YuJingContents", qk::Plist(lastWarning().text));
}

void YuJingReminder::setYuJingGroundReminder(const std::optional<std::vector<WarningItem>>& items, qk::Date now)
{
    onGetResponse(items);

    qk::LocalNotifications::Batch batch;
    auto& notifications = qk::LocalNotifications::shared();
    auto scheduled = notifications.scheduled();
    qk::NSLog(std::to_string(scheduled.size()));
    for (const auto& notification : scheduled) {
        if (notification.userInfo.contains(userInfoKey))
            notifications.cancel(notification);
    }

    if (QKGlobal::GetQKSettingsValue("YuJingArray").size() == 0)
        return;
    std::string announced = QKGlobal::GetQKSettingsValue("YuJingTime").string();
    if (QKGlobal::GetQKSettingsValue("YuJingContents").string().empty())
        onGetResponse(items);
    qk::NSLog("yujingContentstemp===" + lastWarning().text);
    if (lastWarning().time.empty() || lastWarning().time == announced)
        return;

    std::string day = qk::DateFormatter("yyyyMMdd").stringFromDate(now);
    auto eight = qk::DateFormatter("yyyyMMdd HH:mm:ss").dateFromString(day + " 08:00:00");
    if (!eight)
        return;
    qk::LocalNotification notice;
    notice.fireDate = eight->dateByAddingTimeInterval(10);
    notice.usesDeviceTimeZone = true;
    notice.hasAction = true;
    notice.alertAction = "预警提醒";
    notice.soundName = qk::LocalNotification::defaultSoundName;
    notice.alertBody = lastWarning().text;
    notice.userInfo = qk::Plist::dictionary();
    notice.userInfo.set(userInfoKey, qk::Plist(userInfoKey));
    notifications.schedule(notice);
    QKGlobal::SetQKSettingsValue("YuJingTime", qk::Plist(lastWarning().time));
}

const std::string& YuJingReminder::lastWarningTime()
{
    return lastWarning().time;
}

const std::string& YuJingReminder::lastWarningText()
{
    return lastWarning().text;
}

void YuJingReminder::forgetLastWarning()
{
    lastWarning() = {};
}

namespace QKGlobal {

namespace {

// The feed of the morning check, through a request queue that lasts as long as the program.
void fetchFeed(std::function<void(const std::optional<std::vector<WarningItem>>&)> done)
{
    auto request = getYuJingData::morningRequest();
    if (!request) {
        done(std::nullopt);
        return;
    }
    static const std::shared_ptr<qk::RequestQueue> queue = [] {
        auto made = qk::RequestQueue::create();
        made->go();
        return made;
    }();
    queue->addRequest(std::move(*request),
        [done = std::move(done)](const qk::HTTPResult& result) { done(getYuJingData::readAnswer(result)); });
}

} // namespace

void onGetResponse()
{
    fetchFeed([](const auto& items) { YuJingReminder::onGetResponse(items); });
}

void setYuJingGroundReminder()
{
    fetchFeed([](const auto& items) { YuJingReminder::setYuJingGroundReminder(items, qk::Date(qk::now())); });
}

} // namespace QKGlobal
