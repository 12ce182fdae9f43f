#include "engine/QKGlobalDevice.h"

#include "engine/QKGlobalLunar.h"
#include "engine/QKGlobalSettings.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/Sandbox.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace QKGlobal {

namespace {

struct HolidayLists {
    std::once_flag daysOffLoaded;
    std::once_flag workingDaysLoaded;
    qk::Plist daysOff;
    qk::Plist workingDays;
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

bool listHoldsDay(const qk::Plist& list, const std::string& regionKey, int year, int month, int day)
{
    std::string text = std::to_string(year) + FormatMonthOrDay(month) + FormatMonthOrDay(day);
    const auto& days = list.get(regionKey).items();
    return std::any_of(days.begin(), days.end(), [&](const qk::Plist& entry) { return entry.string() == text; });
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
    auto& lists = holidayLists();
    std::call_once(lists.daysOffLoaded, [&] { lists.daysOff = loadBundleDictionary("jiaridays"); });
    return lists.daysOff;
}

qk::Plist GetGlobalJiaQiTxList()
{
    auto& lists = holidayLists();
    std::call_once(lists.workingDaysLoaded, [&] { lists.workingDays = loadBundleDictionary("jiaritx"); });
    return lists.workingDays;
}

bool GetDayIsJiaQi(int year, int month, int day)
{
    return listHoldsDay(GetGlobalJiaQiList(), GetFirstGJJIAQI(), year, month, day);
}

bool GetDayIsJiaQiTx(int year, int month, int day)
{
    auto shown = GetShowJRGJS();
    if (std::find(shown.begin(), shown.end(), "QKGJ_CN") == shown.end())
        return false;
    return listHoldsDay(GetGlobalJiaQiTxList(), GetFirstGJJIAQI(), year, month, day);
}

} // namespace QKGlobal
