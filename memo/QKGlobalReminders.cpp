#include "memo/QKGlobalReminders.h"

#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDateHelpers.h"
#include "engine/QKGlobalDateText.h"
#include "engine/QKGlobalDayFestivals.h"
#include "engine/QKGlobalFiles.h"
#include "engine/QKGlobalLunar.h"
#include "engine/QKGlobalSettings.h"
#include "memo/NoticeTime.h"
#include "pages/MainScreenAlarm.h"
#include "platform/device/SoundEffects.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Strings.h"
#include "platform/graphics/ShownText.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/LocalNotification.h"
#include "platform/ui/Window.h"
#include "userdata/BmemoRow.h"
#include "userdata/DatabaseFile.h"
#include "userdata/QKGlobalMemoQueries.h"
#include "userdata/QKGlobalReminderLists.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <string_view>
#include <utility>

namespace QKGlobal {

namespace {

namespace C = BmemoColumn;

// An alarm fires on the first tick within this many seconds after its minute begins.
constexpr double kAlarmWindow = 20;
constexpr int kNotificationDays = 15;
constexpr int kNotificationsPerPass = 21;
constexpr int kFestivalDays = 30;
constexpr const char* kMemoUserInfoKey = "qkcalendar";
constexpr const char* kFestivalUserInfoKey = "jieriNotifition";

std::function<int()>& secondSource()
{
    static std::function<int()> source;
    return source;
}

int reminderSecond()
{
    if (auto& source = secondSource())
        return source();
    static std::mt19937 generator { std::random_device {}() };
    return int(generator() % 10) + 1;
}

qk::Date now()
{
    return qk::Date(qk::now());
}

int number(const Row& row, int column)
{
    return column < int(row.size()) ? int(qk::intValue(row[column])) : 0;
}

std::int64_t number64(const Row& row, int column)
{
    return column < int(row.size()) ? std::int64_t(qk::intValue(row[column])) : 0;
}

std::string text(const Row& row, int column)
{
    return column < int(row.size()) ? row[column] : std::string();
}

// The title as its user wrote it: the alert and the banner show it so in either script.
qk::Text writtenTitle(const Row& row)
{
    return qk::userText(text(row, C::title));
}

// GetHintContent over a text of runs: the user's title inside stays his.
qk::Text hint(const qk::Text& content, qk::Date date)
{
    qk::DateComponents parts = qk::components(date);
    return content + "\r\n" + FormatGLMonthDayTextEx(parts.month, parts.day) + " "
        + FormatChineseTimeText(parts.hour, parts.minute);
}

// The local instant of a day at a time of day; none for a time no clock shows.
std::optional<qk::Date> at(qk::CivilDate day, int hour, int minute, int second = 0)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return std::nullopt;
    return localDate(day.year, day.month, day.day, hour, minute, second);
}

// The end of a series, in seconds; 0 when the row has none.
std::int64_t seriesEnd(const Row& row)
{
    auto decoded = BmemoRow::fromColumns(row);
    return decoded ? decoded->lastTimeSet : 0;
}

bool withinSeries(const Row& row, qk::Date reminder)
{
    std::int64_t end = seriesEnd(row);
    return end == 0 || reminder.timeIntervalSince1970() <= double(end);
}

std::string soundFileName(int sound)
{
    if (sound == 7)
        return "Ascending.acf";
    if (sound >= 0 && sound <= 6)
        return std::to_string(sound) + ".aiff";
    return {};
}

void playReminderSound()
{
    int sound = GetLSType();
    std::string path;
    if (sound == 7)
        path = GetResourcesFilePath("Ascending", "acf");
    else if (sound >= 0 && sound <= 6)
        path = GetResourcesFilePath(std::to_string(sound), "aiff");
    if (path.empty())
        return; // no such tone: the alert alone
    if (auto played = qk::SoundEffects::playOnce(path); !played)
        qk::NSLog("reminder sound: " + played.error().message);
}

qk::Text dueText(const Row& row, qk::Date when)
{
    qk::Text title = writtenTitle(row);
    switch (number(row, C::memo_type)) {
    case 2:
        return title + hint("的生日", when);
    case 3:
        return title + hint("纪念日", when);
    case 4:
        return "今天是" + title + hint("，祝节日快乐", when);
    default:
        return hint(title, when);
    }
}

qk::Text advanceText(const Row& row)
{
    qk::Text lead = GetTiQianText(row);
    qk::Text title = writtenTitle(row);
    switch (number(row, C::memo_type)) {
    case 2:
        return lead + " " + title + "的生日";
    case 3:
        return lead + " " + title + "纪念日";
    case 4:
        return lead + " " + title + "节日";
    default:
        return lead + " " + title;
    }
}

void showAlarmAlert(MainScreenAlarm& mainScreen, std::int64_t createtime, const qk::Text& message)
{
    mainScreen.setNRemainderIndex(createtime);
    auto alert
        = std::make_shared<qk::AlertView>(GetCaptionByKey("QKAPP_NAME"), message, mainScreen.alarmAlertDelegate(),
            GetCaptionByKey("QKAPP_Close"), std::vector<qk::Text> { GetCaptionByKey("QKDIARY_DETAIL_SHOW") });
    alert->show();
}

// Reminders that fell due while the passcode lock was up: their text waits for the right code.
struct HeldAlarm {
    std::int64_t createtime = 0;
    qk::Text message;
    std::weak_ptr<qk::AlertViewDelegate> mainScreen;
};

struct HeldAlarms {
    std::vector<HeldAlarm> waiting;
    std::weak_ptr<qk::AlertView> notice; // the alert that says a reminder is due
    std::shared_ptr<int> token = std::make_shared<int>(0);
};

HeldAlarms& heldAlarms()
{
    static HeldAlarms held;
    return held;
}

bool isLocked()
{
    qk::Window* window = qk::Window::keyWindow();
    return window && window->inputBarrier();
}

void showHeldAlarms()
{
    if (isLocked())
        return;
    auto& held = heldAlarms();
    qk::NotificationCenter::defaultCenter().removeObserver(qk::Owner(held.token));
    if (auto notice = held.notice.lock(); notice && notice->isVisible())
        notice->dismissWithClickedButtonIndex(0, qk::Animated::No);
    held.notice.reset();
    auto waiting = std::move(held.waiting);
    held.waiting.clear();
    for (const auto& alarm : waiting) {
        auto delegate = alarm.mainScreen.lock();
        if (auto* mainScreen = dynamic_cast<MainScreenAlarm*>(delegate.get()))
            showAlarmAlert(*mainScreen, alarm.createtime, alarm.message);
    }
}

void showAlarm(MainScreenAlarm& mainScreen, const Row& row, const qk::Text& message)
{
    playReminderSound();
    if (!isLocked()) {
        showAlarmAlert(mainScreen, number64(row, C::createtime), message);
        return;
    }
    // Whoever holds the locked phone learns that a reminder is due, not what it says.
    auto& held = heldAlarms();
    if (held.waiting.empty())
        qk::NotificationCenter::defaultCenter().addObserver(qk::Owner(held.token),
            qk::Window::inputBarrierDidChangeNotification, [](const qk::Notification&) { showHeldAlarms(); });
    // One memo's reminder waits once, however often it is told while the lock is up.
    std::int64_t createtime = number64(row, C::createtime);
    std::erase_if(held.waiting, [createtime](const HeldAlarm& alarm) { return alarm.createtime == createtime; });
    held.waiting.push_back({ createtime, message, mainScreen.alarmAlertDelegate() });
    if (auto notice = held.notice.lock(); notice && notice->isVisible())
        return;
    auto notice = std::make_shared<qk::AlertView>(GetCaptionByKey("QKAPP_NAME"),
        "有提醒到时间了，输入密码后可以看到内容。", nullptr, GetCaptionByKey("QKAPP_Close"));
    notice->show();
    held.notice = notice;
}

// Memo notifications.

qk::LocalNotification memoNotification(const Row& row, qk::Date fire, std::string body)
{
    qk::LocalNotification notification;
    notification.fireDate = fire;
    notification.usesDeviceTimeZone = true;
    notification.hasAction = true;
    notification.alertAction = GetCaptionByKey("QKDIARY_DETAIL_SHOW");
    notification.soundName = soundFileName(GetLSType());
    notification.alertBody = std::move(body);
    notification.userInfo = qk::Plist::dictionary();
    notification.userInfo.set(kMemoUserInfoKey, qk::Plist(text(row, C::createtime)));
    return notification;
}

void scheduleBadges(qk::Date current)
{
    qk::Application& application = qk::Application::shared();
    int badge = int(GetQKSettingsValue("QKSETTINGS_TBHZRQXS").integer());
    qk::Date soon = current.dateByAddingTimeInterval(2);
    auto badgeNotification = [](qk::Date fire, int number) {
        qk::LocalNotification notification;
        notification.fireDate = fire;
        notification.usesDeviceTimeZone = true;
        notification.hasAction = false;
        notification.applicationIconBadgeNumber = number;
        return notification;
    };
    if (badge < 1) {
        application.setApplicationIconBadgeNumber(0);
        application.scheduleLocalNotification(badgeNotification(soon, 0));
        return;
    }
    auto dayNumber = [badge](qk::CivilDate day) {
        if (badge == 2) {
            if (auto lunar = GetNLDate(day.year, day.month, day.day))
                return lunar->day;
        }
        return day.day;
    };
    qk::CivilDate first = qk::components(soon).civilDate();
    application.scheduleLocalNotification(badgeNotification(soon, dayNumber(first)));
    qk::CivilDate start = qk::components(current).civilDate();
    for (int k = 1; k < kNotificationDays; ++k) {
        qk::CivilDate day = qk::addDays(start, k);
        application.scheduleLocalNotification(badgeNotification(*at(day, 0, 0), dayNumber(day)));
    }
}

// The rows of a pass's first days, read ahead (on the worker pool): [k] holds the k-th day's.
using DaysRead = std::vector<Rows>;

// One pass over the next days: `rows` gives a day's rows (those `ahead` holds are not read again),
// `hourColumn` and `minuteColumn` the reminder's time, `body` the text. Returns how many it
// scheduled.
int schedulePass(qk::Date current, Rows (*rows)(int, int, int), int hourColumn, int minuteColumn,
    std::string (*body)(const Row&, qk::Date), const DaysRead& ahead = {})
{
    qk::Application& application = qk::Application::shared();
    qk::CivilDate start = qk::components(current).civilDate();
    int scheduled = 0;
    for (int k = 0; k < kNotificationDays; ++k) {
        qk::CivilDate day = qk::addDays(start, k);
        Rows read;
        if (std::size_t(k) >= ahead.size())
            read = rows(day.year, day.month, day.day);
        for (const Row& row : std::size_t(k) < ahead.size() ? ahead[std::size_t(k)] : read) {
            int hour = number(row, hourColumn);
            int minute = number(row, minuteColumn);
            auto minuteStart = at(day, hour, minute);
            auto fire = at(day, hour, minute, reminderSecond());
            if (!minuteStart || !fire || !withinSeries(row, *minuteStart) || *fire < current)
                continue;
            application.scheduleLocalNotification(memoNotification(row, *fire, body(row, *fire)));
            if (++scheduled == kNotificationsPerPass)
                return scheduled;
        }
    }
    return scheduled;
}

// Reads the rows of a pass's first days, as many as it will likely look at: every day until the
// rows that may still fire (today's from the current minute on) are as many as a pass schedules.
// Only the database is asked, so that it can run on the worker pool; the pass itself reads any day
// more it needs.
DaysRead readAhead(qk::CivilDate start, int minuteOfDay, Rows (*rows)(int, int, int), int hourColumn, int minuteColumn)
{
    DaysRead days;
    int mayFire = 0;
    for (int k = 0; k < kNotificationDays && mayFire < kNotificationsPerPass; ++k) {
        qk::CivilDate day = qk::addDays(start, k);
        days.push_back(rows(day.year, day.month, day.day));
        for (const Row& row : days.back()) {
            if (k > 0 || number(row, hourColumn) * 60 + number(row, minuteColumn) >= minuteOfDay)
                ++mayFire;
        }
    }
    return days;
}

// A banner is shown by the system, which knows nothing of the program's script: its body is
// written in the script of the moment as it is scheduled.
std::string advanceBody(const Row& row, qk::Date)
{
    return advanceText(row).shown();
}

std::string dueBody(const Row& row, qk::Date fire)
{
    qk::Text title = writtenTitle(row);
    switch (number(row, C::memo_type)) {
    case 2:
        return hint(title + "的生日", fire).shown();
    case 3:
        return hint(title + "纪念日", fire).shown();
    case 4:
        return hint("今天是" + title + "，祝节日快乐", fire).shown();
    default:
        return hint(title, fire).shown();
    }
}

// What the background's passes read on the worker pool.
struct BackgroundRead {
    DaysRead advance;
    DaysRead due;
};

void scheduleAll(qk::Date current, const BackgroundRead& read)
{
    qk::LocalNotifications::Batch batch;
    qk::Application& application = qk::Application::shared();
    application.cancelAllLocalNotifications();
    scheduleBadges(current);
    schedulePass(current, &getYiJiRurEdurTiQian, C::rhour, C::rminute, &advanceBody, read.advance);
    schedulePass(current, &getYiJiRurEdurTiXingZhuanYong, C::hour, C::minute, &dueBody, read.due);
    setbackGroundReminder();
    qk::NSLog(std::to_string(qk::LocalNotifications::shared().scheduled().size()));
}

// Each background makes the read of the one before it stale. Main loop only.
std::uint64_t s_backgrounds = 0;

// Festival notices.

struct Lead {
    std::string_view text;
    const char* captionKey;
    int daysAhead;
};

constexpr std::array<Lead, 4> kLeads { {
    { "当天", "QKAPP_ROOT_TODAY", 0 },
    { "提前一天", "QKAPP_ROOT_TOMOROR", 1 },
    { "提前两天", "QKAPP_ROOT_HOUTIAN", 2 },
    { "提前三天", "QKAPP_ROOT_SANTIANHOU", 3 },
} };

struct TermSentence {
    std::string_view key;
    std::string_view sentence;
};

constexpr std::array<TermSentence, 24> kTermSentences { {
    { "LC_JQ", "，春天来了，白昼长了，太阳暖了，一年之计在于春，加油吧！" },
    { "YS_JQ", "，天气回暖，雨水增多，气温变化不定，春寒料峭，小心感冒哦！" },
    { "JZ_JQ", "，春雷响，万物长，惊蛰是指泥土中的小昆虫被春雷唤醒出来活动了。" },
    { "CF_JQ", "，此时南北半球昼夜平分。春分后，燕子便从南方飞来了！" },
    { "QM_JQ", "，天气晴朗，草木繁盛，是踏青的好日子哦！出去看看宜人的春色吧！" },
    { "GY_JQ", "，谷雨，播谷降雨也，正当播种秧苗的最佳时节！听布谷鸟开始欢快的鸣叫了，提醒人们播种了！" },
    { "LX_JQ", "，告别春天，迎接夏日的到来吧！此时温度明显升高，降雨增多，植物进入旺季生长季！" },
    { "XM_JQ", "，庄稼颗粒还没成熟，但开始渐渐饱满了，则称为小满。" },
    { "MZ_JQ",
        "，“有芒的麦子快收，有芒的稻子快种”，“芒种”故又称“忙种”，农民伯伯开始忙碌了。别急，孜孜花开，那漫天沁人的飘香啊"
        "~" },
    { "XZ_JQ", "，夏至是白昼最长的一天，夏至并不是最热的天气，夏至过后30天才是最热的夏天。" },
    { "XS_JQ", "，天气有点热了，但还不是最热。小暑过后，进入三伏天。" },
    { "DS_JQ", "，一年中最热，雨水最多的时节到了，天气已经进入了炎热的夏季三伏之中。" },
    { "LQ_JQ", "，秋天开始了，天气渐渐凉爽了，但暑气尚存，小心秋老虎发威哦！" },
    { "CS_JQ", "，夏天彻底结束了，天气越来越凉了，“一场秋雨一场寒”啊！" },
    { "BL_JQ", "，缠绵的秋雨来了又走，早晨路边的小草都沾染了晶莹的露水，仿佛情人的眼泪。" },
    { "QF_JQ", "，秋高气爽，丹桂飘香，蟹肥菊花，准备美食期盼已久的螃蟹大餐吧。" },
    { "HL_JQ", "，地面的露水很冷，快要凝结成霜了。" },
    { "SJ_JQ", "，天气渐冷、初霜出现，这是秋季的最后一个节气，冬天的快开始啦！" },
    { "LD_JQ", "，气温明显下降，北风开始吹了，火红的红叶在一夜之间吹落满地，意味着冬天的开始！" },
    { "XX_JQ", "，北方已经0度以下，开始降雪，“小雪雪满天，来年必丰年！”" },
    { "DX_JQ", "，北方普降大雪，甚至暴雪，“瑞雪兆丰年啊！”" },
    { "DZ_JQ", "，冬至是养生最佳时机，冬至吃饺子，可别忘了！" },
    { "XH_JQ", "，天很冷了，而且还会更冷，即将进入一年中最寒冷的日子！" },
    { "DH_JQ", "，“大寒小寒，冷做一团”，最冷节气到了，天气寒冷到了极点！注意保暖！" },
} };

std::string festivalBody(const std::string& lead, const std::string& key)
{
    std::string name = GetCaptionByKey(key);
    for (const TermSentence& term : kTermSentences) {
        if (qk::hasSuffix(key, term.key))
            return lead + "是" + name + std::string(term.sentence);
    }
    Rows rows = SelectDataBySql("select * from FestivalDesc where jieRiName=?", 4, { SqlValue(std::string(key)) });
    if (!rows.empty())
        return lead + qk::utf8::substring(rows.front()[2], 2);
    return lead + "是" + name + "！";
}

std::string eightDigits(qk::CivilDate day)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", day.year, day.month, day.day);
    return buffer;
}

} // namespace

std::string GetHintContent(const std::string& content, qk::Date date)
{
    return hint(content, date).string();
}

std::string GetTiQianText(const Row& row)
{
    // Counted on the wall clock, so a daylight-saving change between the two does not shift it.
    qk::CivilDate start { number(row, C::syear), number(row, C::smonth) + 1, number(row, C::sdate) };
    qk::CivilDate reminder { number(row, C::rsyear), number(row, C::rsmonth) + 1, number(row, C::rsdate) };
    long long days = (start.days() - reminder.days()).count();
    long long o = days * 86400 + (number(row, C::hour) - number(row, C::rhour)) * 3600LL
        + (number(row, C::minute) - number(row, C::rminute)) * 60LL;
    if (o >= 86400 && o < 172800)
        return "1天后";
    if (o >= 172800 && o < 259200)
        return "2天后";
    if (o >= 259200 && o < 345600)
        return "3天后";
    long long o1 = o % 86400;
    if (o1 >= 3600 && o1 < 7200)
        return "1小时后";
    if (o1 >= 7200 && o1 < 10800)
        return "2小时后";
    long long o2 = o1 % 3600;
    struct Minutes {
        long long from;
        const char* text;
    };
    constexpr Minutes kMinutes[] = {
        { 60, "1分钟后" },
        { 180, "3分钟后" },
        { 300, "5分钟后" },
        { 600, "10分钟后" },
        { 1200, "20分钟后" },
        { 1800, "30分钟后" },
    };
    for (const Minutes& lead : kMinutes) {
        if (o2 >= lead.from && o2 < lead.from + 60)
            return lead.text;
    }
    return {};
}

void onTimer(MainScreenAlarm& mainScreen)
{
    if (!ISAppActive())
        return;
    qk::Date current(std::floor(now().timeIntervalSince1970()));
    qk::CivilDate day = qk::components(current).civilDate();
    // Yesterday's lists would replay its once-only memos against today's clock.
    rebuildReminderListsWhenStale(day);
    auto fires = [&](const Row& row, int hourColumn, int minuteColumn) -> std::optional<qk::Date> {
        auto when = at(day, number(row, hourColumn), number(row, minuteColumn));
        if (!when || !withinSeries(row, *when))
            return std::nullopt;
        if (current < *when || current > when->dateByAddingTimeInterval(kAlarmWindow))
            return std::nullopt;
        return when;
    };
    if (const auto& due = getReminderBmemoArray()) {
        for (const Row& row : *due) {
            if (auto when = fires(row, C::hour, C::minute)) {
                showAlarm(mainScreen, row, dueText(row, *when));
                return;
            }
        }
    }
    if (const auto& advance = getReminderTiQianBmemoArray()) {
        for (const Row& row : *advance) {
            if (fires(row, C::rhour, C::rminute)) {
                showAlarm(mainScreen, row, advanceText(row));
                return;
            }
        }
    }
}

void SetBackgroundRemaind()
{
    scheduleAll(now(), {});
}

void SetBackgroundRemaindAfterReading()
{
    const std::uint64_t background = ++s_backgrounds;
    qk::Date began = now();
    qk::DateComponents parts = qk::components(began);
    qk::CivilDate start = parts.civilDate();
    int minuteOfDay = parts.hour * 60 + parts.minute;
    DatabaseFile& user = DatabaseFileOf(Database::User);
    auto version = user.version();
    qk::dispatchGlobal(
        qk::Owner(),
        [start, minuteOfDay] {
            return BackgroundRead { readAhead(start, minuteOfDay, &getYiJiRurEdurTiQian, C::rhour, C::rminute),
                readAhead(start, minuteOfDay, &getYiJiRurEdurTiXingZhuanYong, C::hour, C::minute) };
        },
        [background, version, start, &user](BackgroundRead read) {
            // Back in the foreground, or gone to the background again: that call schedules.
            if (background != s_backgrounds || ISAppActive())
                return;
            qk::Date current = now();
            // Rows of another day, or of a book changed meanwhile, are read again as the passes go.
            if (qk::components(current).civilDate() != start || !version || user.version() != version)
                read = {};
            scheduleAll(current, read);
        });
}

void setbackGroundReminder()
{
    if (GetQKSettingsValue("QKSETTINGS_WLBWXS").string() != "1")
        return;
    qk::LocalNotifications::Batch batch;
    auto& notifications = qk::LocalNotifications::shared();
    qk::NSLog(std::to_string(notifications.scheduled().size()));
    for (const qk::LocalNotification& notification : notifications.scheduled()) {
        if (notification.userInfo.contains(kFestivalUserInfoKey))
            notifications.cancel(notification);
    }
    std::string setting = GetQKSettingsValue("QKSETTINGS_JRTXTIME").string();
    std::vector<std::string> parts = returnArrayFromString(setting);
    const Lead* lead = nullptr;
    if (parts.size() == 4) {
        for (const Lead& candidate : kLeads) {
            if (parts[0] == candidate.text)
                lead = &candidate;
        }
    }
    if (!lead) {
        qk::NSLog("festival notices: no notice time in \"" + setting + "\"");
        return;
    }
    int hour = NoticeTime::hourOfDay(parts[1] != "上午", int(qk::intValue(parts[2])));
    int minute = int(qk::intValue(parts[3]));
    std::string leadCaption = GetCaptionByKey(lead->captionKey);

    qk::Date current(std::floor(now().timeIntervalSince1970()));
    qk::CivilDate start = qk::components(current).civilDate();
    // The festival rows of all the days in one read.
    auto festivalDays = GetJrRiTiXingOfDays(qk::addDays(start, lead->daysAhead), kFestivalDays);
    for (int k = 0; k < kFestivalDays; ++k) {
        const std::vector<std::string>& keys = festivalDays[std::size_t(k)];
        if (keys.empty())
            continue;
        qk::CivilDate fireDay = qk::addDays(start, k);
        auto fire = at(fireDay, hour, minute);
        if (!fire || *fire < current)
            continue; // today's notice time has passed
        for (const std::string& key : keys) {
            qk::LocalNotification notice;
            notice.fireDate = *fire;
            notice.usesDeviceTimeZone = true;
            notice.hasAction = true;
            notice.alertAction = "栎汀节日提醒";
            notice.soundName = qk::LocalNotification::defaultSoundName;
            notice.alertBody = qk::Text(festivalBody(leadCaption, key)).shown();
            notice.userInfo = qk::Plist::dictionary();
            notice.userInfo.set(kFestivalUserInfoKey, qk::Plist(eightDigits(fireDay)));
            notifications.schedule(notice);
        }
    }
}

std::vector<std::string> returnArrayFromString(const std::string& text)
{
    using qk::utf8::substring;
    // Cut by position: the lead is two or four characters, the hour one or two.
    switch (qk::utf8::length(text)) {
    case 10:
        return { substring(text, 0, 2), substring(text, 3, 2), substring(text, 6, 1), substring(text, 8) };
    case 11:
        return { substring(text, 0, 2), substring(text, 3, 2), substring(text, 6, 2), substring(text, 9) };
    case 12:
        return { substring(text, 0, 4), substring(text, 5, 2), substring(text, 8, 1), substring(text, 10) };
    case 13:
        return { substring(text, 0, 4), substring(text, 5, 2), substring(text, 8, 2), substring(text, 11) };
    default:
        return {};
    }
}

void setReminderSecondSource(std::function<int()> source)
{
    secondSource() = std::move(source);
}

} // namespace QKGlobal
