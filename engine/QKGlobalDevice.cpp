#include "engine/QKGlobalDevice.h"

#include "engine/QKGlobalLunar.h"
#include "engine/QKGlobalSettings.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/Sandbox.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace QKGlobal {

namespace {

// Days of a holiday region's list, as day numbers in ascending order without repeats: a day is
// found by a binary search, and a month's days lie side by side.
using DaySets = std::unordered_map<std::string, std::vector<std::int64_t>>;

struct HolidayLists {
    std::once_flag daysOffLoaded;
    std::once_flag workingDaysLoaded;
    qk::Plist daysOff;
    qk::Plist workingDays;
    DaySets daysOffSets;
    DaySets workingDaySets;
};

HolidayLists& holidayLists()
{
    static HolidayLists lists;
    return lists;
}

qk::Plist loadBundleDictionary(const char* name)
{
    std::string path = qk::Sandbox::pathForResource(name, "plist");
    qk::Plist list = path.empty() ? qk::Plist() : qk::Plist::readFile(path);
    return list.type() == qk::Plist::Type::Dictionary ? list : qk::Plist::dictionary();
}

std::int64_t dayNumber(int year, int month, int day)
{
    return std::chrono::sys_days { std::chrono::year(year) / month / day }.time_since_epoch().count();
}

// An entry is the year followed by the two-digit month and day; one that is no such date of a
// day can never equal a day's text, and is left out.
DaySets daySetsOf(const qk::Plist& lists)
{
    DaySets sets;
    for (const auto& [region, days] : lists.entries()) {
        auto& numbers = sets[region];
        for (const auto& entry : days.items()) {
            const std::string& text = entry.string();
            if (text.size() < 5 || text[0] == '0' || text.size() > 8
                || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
                continue;
            int year = std::atoi(text.substr(0, text.size() - 4).c_str());
            int month = std::atoi(text.substr(text.size() - 4, 2).c_str());
            int day = std::atoi(text.substr(text.size() - 2).c_str());
            std::chrono::year_month_day date { std::chrono::year(year) / month / day };
            if (date.ok())
                numbers.push_back(dayNumber(year, month, day));
        }
        std::sort(numbers.begin(), numbers.end());
        numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    }
    return sets;
}

// The days of one region's list; none for a region the list does not have.
const std::vector<std::int64_t>* daysOfRegion(const DaySets& sets, const std::string& regionKey)
{
    auto found = sets.find(regionKey);
    return found != sets.end() ? &found->second : nullptr;
}

bool setHoldsDay(const DaySets& sets, const std::string& regionKey, int year, int month, int day)
{
    const auto* days = daysOfRegion(sets, regionKey);
    return days && std::binary_search(days->begin(), days->end(), dayNumber(year, month, day));
}

// Make-up working days are shown only while mainland China's festivals are.
bool showsMakeUpDays()
{
    auto shown = GetShowJRGJS();
    return std::find(shown.begin(), shown.end(), "QKGJ_CN") != shown.end();
}

// One of the two lists, loaded once with its sets.
const HolidayLists& loaded(
    std::once_flag HolidayLists::*flag, qk::Plist HolidayLists::*list, DaySets HolidayLists::*sets, const char* name)
{
    auto& lists = holidayLists();
    std::call_once(lists.*flag, [&] {
        lists.*list = loadBundleDictionary(name);
        lists.*sets = daySetsOf(lists.*list);
    });
    return lists;
}

const HolidayLists& loadedDaysOff()
{
    return loaded(&HolidayLists::daysOffLoaded, &HolidayLists::daysOff, &HolidayLists::daysOffSets, "jiaridays");
}

const HolidayLists& loadedWorkingDays()
{
    return loaded(
        &HolidayLists::workingDaysLoaded, &HolidayLists::workingDays, &HolidayLists::workingDaySets, "jiaritx");
}

} // namespace

bool isRetina()
{
    auto info = qk::deviceInfo();
    return info.hasScreenMode && info.modeWidth() == 640 && info.modeHeight() == 960;
}

bool isIPhone5()
{
    auto info = qk::deviceInfo();
    return info.screenHeight > 500 && info.screenWidth == 320;
}

bool isIPhone6()
{
    return qk::deviceInfo().screenWidth == 375;
}
bool isIPhone6Plus()
{
    return qk::deviceInfo().screenWidth == 414;
}

double isDeviceVersion()
{
    return std::strtod(qk::deviceInfo().systemVersion.c_str(), nullptr);
}

std::string deviceString()
{
    static constexpr std::pair<std::string_view, std::string_view> kNames[] { { "iPhone1,1", "iPhone 1G" },
        { "iPhone1,2", "iPhone 3G" }, { "iPhone2,1", "iPhone 3GS" }, { "iPhone3", "iPhone 4" },
        { "iPhone4", "iPhone 4S" }, { "iPhone5", "iPhone 5" }, { "i386", "Simulator" }, { "x86_64", "Simulator" } };
    std::string machine = qk::deviceInfo().machine;
    for (const auto& [prefix, name] : kNames) {
        if (machine.starts_with(prefix))
            return std::string(name);
    }
    return machine;
}

double GetAnimationTime()
{
    return 0.3;
}
int GetiAdRefreshTime()
{
    return 60;
}
std::string GetiAdStringKey()
{
    return "";
}

qk::Plist GetGlobalJiaQiList()
{
    return loadedDaysOff().daysOff;
}

qk::Plist GetGlobalJiaQiTxList()
{
    return loadedWorkingDays().workingDays;
}

bool GetDayIsJiaQi(int year, int month, int day)
{
    return setHoldsDay(loadedDaysOff().daysOffSets, GetFirstGJJIAQI(), year, month, day);
}

bool GetDayIsJiaQiTx(int year, int month, int day)
{
    if (!showsMakeUpDays())
        return false;
    return setHoldsDay(loadedWorkingDays().workingDaySets, GetFirstGJJIAQI(), year, month, day);
}

MonthHolidayBadges holidayBadgesOfMonth(int year, int month, int dayCount)
{
    std::size_t count = std::size_t(std::max(dayCount, 0));
    MonthHolidayBadges badges { std::vector<bool>(count), std::vector<bool>(count) };
    std::string region = GetFirstGJJIAQI();
    const auto* daysOff = daysOfRegion(loadedDaysOff().daysOffSets, region);
    const auto* workingDays = showsMakeUpDays() ? daysOfRegion(loadedWorkingDays().workingDaySets, region) : nullptr;
    std::int64_t first = dayNumber(year, month, 1);
    auto mark = [&](const std::vector<std::int64_t>* days, std::vector<bool>& marks) {
        if (!days)
            return;
        for (auto it = std::lower_bound(days->begin(), days->end(), first);
             it != days->end() && *it < first + std::int64_t(count); ++it)
            marks[std::size_t(*it - first)] = true;
    };
    mark(daysOff, badges.dayOff);
    mark(workingDays, badges.makeUpDay);
    return badges;
}

} // namespace QKGlobal
