#include "engine/QKGlobalYearFestivals.h"

#include "engine/FestivalTables.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalLunar.h"
#include "engine/QKGlobalSolarTerms.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <span>

namespace QKGlobal {

namespace {

using namespace std::chrono;

std::string mmdd(int month, int day)
{
    return FormatMonthOrDay(month) + FormatMonthOrDay(day);
}
std::string mmdd(year_month_day date)
{
    return mmdd(int(unsigned(date.month())), int(unsigned(date.day())));
}

// MMDD of Easter Sunday shifted by some days; none outside the table.
std::optional<year_month_day> easterOffset(int year, int days)
{
    if (year < FestivalTables::kEasterFirstYear || year > FestivalTables::kEasterLastYear)
        return std::nullopt;
    int easter = FestivalTables::easterSunday(year);
    sys_days sunday { std::chrono::year { year } / (easter / 100) / (easter % 100) };
    return year_month_day { sunday + std::chrono::days { days } };
}

bool takesPart(const std::string& asked, std::string_view region)
{
    return asked == "QKGJ_ALL" || asked == region;
}

bool holds(const JRInfos& list, const JRInfo& entry)
{
    return std::find(list.begin(), list.end(), entry) != list.end();
}

qk::Plist holidayYears(const std::string& regionKey)
{
    qk::Plist region = GetJiaRiList().get(regionKey);
    if (region.type() != qk::Plist::Type::Array || region.size() == 0)
        return {};
    return region.at(0);
}

FestivalDictionary keptIn(const FestivalDictionary& dictionary, std::string_view region, int year)
{
    FestivalDictionary kept;
    for (const auto& [date, key] : dictionary) {
        if (FestivalTables::keptInYear(region, key, year))
            kept.emplace(date, key);
    }
    return kept;
}

std::optional<std::string> dictionaryDay(
    const RegionFestivals& festivals, const std::string& keyNL, const std::string& keyGL)
{
    if (auto found = festivals.lunar.find(keyNL); found != festivals.lunar.end())
        return found->second;
    if (auto found = festivals.solar.find(keyGL); found != festivals.solar.end())
        return found->second;
    return std::nullopt;
}

std::optional<std::string> weekdayDay(std::span<const FestivalTables::WeekdayHoliday> holidays, std::string_view region,
    int month, int day, int firstWeekday)
{
    // The rules that count from a month's end are used in 31-day months only.
    int days = month >= 1 && month <= 12 ? int(unsigned(year_month_day_last { 2001y / month / last }.day())) : 0;
    for (const auto& holiday : holidays) {
        if (holiday.region == region && holiday.month == month && FestivalTables::isRegionWeekdayHoliday(holiday)
            && FestivalTables::dayOfRuleInMonth(holiday.rule, firstWeekday, days) == day)
            return std::string(holiday.key);
    }
    return std::nullopt;
}

std::optional<std::string> regionDay(const RegionFestivals& festivals, std::string_view region,
    const std::string& keyNL, const std::string& keyGL, int month, int day, int firstWeekday)
{
    if (auto found = dictionaryDay(festivals, keyNL, keyGL))
        return found;
    return weekdayDay(FestivalTables::weekdayHolidays(), region, month, day, firstWeekday);
}

} // namespace

void DistinctVlaues(const FestivalDictionary& dictionary, std::vector<std::string>& keys)
{
    for (const auto& [date, key] : dictionary) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            keys.push_back(key);
    }
}

int GetJRSByCourtry(const std::string& regionKey)
{
    std::vector<std::string> keys;
    for (std::string_view region : { "QKGJ_CN", "QKGJ_HK", "QKGJ_TW", "QKGJ_XJP", "QKGJ_USA" }) {
        if (!takesPart(regionKey, region))
            continue;
        const auto& festivals = RegionFestivalsOf(std::string(region));
        DistinctVlaues(festivals.solar, keys);
        if (region != "QKGJ_USA")
            DistinctVlaues(festivals.lunar, keys);
    }
    int weekdayCount = regionKey == "QKGJ_ALL" || regionKey == "QKGJ_USA" ? 8 : 2;
    return int(keys.size()) + weekdayCount;
}

std::optional<std::string> GetCNJrRi(const std::string& keyNL, const std::string& keyGL)
{
    return dictionaryDay(InitZgJr(), keyNL, keyGL);
}
std::optional<std::string> GetAMJrRi(const std::string& keyNL, const std::string& keyGL)
{
    return dictionaryDay(InitAmJr(), keyNL, keyGL);
}
std::optional<std::string> GetFJJrRi(const std::string& keyNL, const std::string& keyGL)
{
    return dictionaryDay(InitFJJr(), keyNL, keyGL);
}
std::optional<std::string> GetHKJrRi(const std::string& keyNL, const std::string& keyGL)
{
    return dictionaryDay(InitHkJr(), keyNL, keyGL);
}
std::optional<std::string> GetMLXYJrRi(const std::string& keyNL, const std::string& keyGL)
{
    return dictionaryDay(InitMLXYJr(), keyNL, keyGL);
}
std::optional<std::string> GetTWJrRi(const std::string& keyNL, const std::string& keyGL)
{
    return dictionaryDay(InitTwJr(), keyNL, keyGL);
}
std::optional<std::string> GetXJPJrRi(
    const std::string& keyNL, const std::string& keyGL, int month, int day, int firstWeekday)
{
    return regionDay(InitXjpJr(), "QKGJ_XJP", keyNL, keyGL, month, day, firstWeekday);
}
std::optional<std::string> GetENGJrRi(
    const std::string& keyNL, const std::string& keyGL, int month, int day, int firstWeekday)
{
    return regionDay(InitEngJr(), "QKGJ_ENG", keyNL, keyGL, month, day, firstWeekday);
}
std::optional<std::string> GetUSAJrRi(
    const std::string& keyNL, const std::string& keyGL, int month, int day, int firstWeekday)
{
    return regionDay(InitUSAJr(), "QKGJ_USA", keyNL, keyGL, month, day, firstWeekday);
}
std::optional<std::string> GetADLYJrRi(
    const std::string& keyNL, const std::string& keyGL, int month, int day, int firstWeekday)
{
    return regionDay(InitAdlyJr(), "QKGJ_ADLY", keyNL, keyGL, month, day, firstWeekday);
}
std::optional<std::string> GetJNDJrRi(
    const std::string& keyNL, const std::string& keyGL, int month, int day, int firstWeekday)
{
    return regionDay(InitJndJr(), "QKGJ_JND", keyNL, keyGL, month, day, firstWeekday);
}
std::optional<std::string> GetWorldJrRi(const std::string& keyNL, const std::string& keyGL, int, int, int)
{
    return dictionaryDay(InitWorldJr(), keyNL, keyGL);
}
std::optional<std::string> GetWorldJrRiOther(
    const std::string&, const std::string&, int month, int day, int firstWeekday)
{
    return weekdayDay(FestivalTables::worldWeekdayDays(), "QKGJ_GJ", month, day, firstWeekday);
}

void DistinctDicVlaues(const FestivalDictionary& dictionary, JRInfos& list, bool lunar, int year)
{
    for (const auto& [date, key] : dictionary) {
        std::string text = date;
        if (lunar) {
            auto solar = FestivalTables::solarDateInYear(year, date);
            if (!solar)
                continue;
            text = mmdd(*solar);
        }
        JRInfo entry { key, text };
        if (!holds(list, entry))
            list.push_back(std::move(entry));
    }
}

void DistinctDicVlaues(JRInfos& list, const std::string& festivalKey, int month, int day)
{
    JRInfo entry { festivalKey, mmdd(month, day) };
    if (!holds(list, entry))
        list.push_back(std::move(entry));
}

JRInfos GetJRInfosByCourtry(const std::string& regionKey, int year)
{
    JRInfos list;
    for (const auto& region : FestivalTables::regions()) {
        if (!takesPart(regionKey, region.key))
            continue;
        const RegionFestivals& festivals = RegionFestivalsOf(std::string(region.key));
        DistinctDicVlaues(keptIn(festivals.solar, region.key, year), list, false, year);
        DistinctDicVlaues(keptIn(festivals.lunar, region.key, year), list, true, year);
    }
    for (const auto& holiday : FestivalTables::weekdayHolidays()) {
        if (takesPart(regionKey, holiday.region) && FestivalTables::keptInYear(holiday.region, holiday.key, year))
            DistinctDicVlaues(list, std::string(holiday.key), holiday.month,
                FestivalTables::dayOfRule(holiday.rule, year, holiday.month));
    }
    if (FestivalTables::listsTermFestivals(regionKey)) {
        std::string qingming = GetSPJIEQI(year, 4, 0);
        std::string solstice = GetSPJIEQI(year, 12, 1);
        if (!qingming.empty())
            list.push_back({ "QMJQingMingFestival", "04" + qingming });
        if (!solstice.empty())
            list.push_back({ "DZwintersolstice", "12" + solstice });
    }
    if (regionKey == FestivalTables::kIslamicRegion) {
        for (const auto& holiday : FestivalTables::islamicHolidays()) {
            if (holiday.year == year)
                list.push_back({ std::string(holiday.key), std::string(holiday.date) });
        }
    }
    if (takesPart(regionKey, FestivalTables::kSingaporeRegion)) {
        for (const auto& holiday : FestivalTables::singaporeHolidays()) {
            if (holiday.year == year)
                list.push_back({ std::string(holiday.key), std::string(holiday.date) });
        }
    }
    for (const auto& holiday : FestivalTables::easterHolidays()) {
        bool listed = regionKey == holiday.region || (regionKey == "QKGJ_ALL" && holiday.inListOfAll);
        if (!listed)
            continue;
        if (auto date = easterOffset(year, holiday.daysFromEaster)) {
            JRInfo entry { std::string(holiday.key), mmdd(*date) };
            if (!holds(list, entry))
                list.push_back(std::move(entry));
        }
    }
    std::stable_sort(
        list.begin(), list.end(), [](const JRInfo& a, const JRInfo& b) { return a.valueName < b.valueName; });
    return list;
}

bool GetJIeRiIsNL(const std::string& festivalKey)
{
    for (const auto* festivals : { &InitZgJr(), &InitTwJr(), &InitHkJr(), &InitXjpJr(), &InitMLXYJr() }) {
        for (const auto& [date, key] : festivals->lunar) {
            if (key == festivalKey)
                return true;
        }
    }
    return false;
}

bool GetJieRIFJBFJ(const std::string& regionKey, const std::string& festivalKey, int year)
{
    qk::Plist years = holidayYears(regionKey);
    if (years.type() != qk::Plist::Type::Dictionary || years.entries().empty())
        return false;
    qk::Plist entries = year == 0 ? years.entries().front().second : years.get(std::to_string(year));
    const auto items = entries.items();
    return std::any_of(
        items.begin(), items.end(), [&](const qk::Plist& entry) { return holidayPrefixFor(entry, festivalKey); });
}

std::optional<std::string> holidayPrefixFor(const qk::Plist& entry, const std::string& festivalKey)
{
    if (entry.size() < 5 || festivalKey.size() <= 5)
        return std::nullopt;
    for (std::size_t index = 4; index < entry.size(); ++index) {
        std::string prefix = entry.at(index).string();
        if (!prefix.empty() && festivalKey.starts_with(prefix))
            return prefix;
    }
    return std::nullopt;
}

bool GetIshaveFJData(const std::string& regionKey, int year)
{
    qk::Plist years = holidayYears(regionKey);
    return years.type() == qk::Plist::Type::Dictionary && years.contains(std::to_string(year));
}

std::string GetJRSSGl(const std::string& festivalKey)
{
    auto caption = [](const char* region) { return GetCaptionByKey(region); };
    auto list = [&](std::initializer_list<const char*> regions) {
        std::string text = "(";
        for (const char* region : regions)
            text += caption(region) + ",";
        text.back() = ')';
        return text;
    };
    if (festivalKey == "MQJMothersDay" || festivalKey == "FQJFathersDay")
        return list({ "QKGJ_CN", "QKGJ_HK", "QKGJ_TW", "QKGJ_XJP", "QKGJ_USA" });
    if (festivalKey == "FHJEaster" || festivalKey == "YSSNRGoodFriday")
        return list({ "QKGJ_HK", "QKGJ_XJP", "QKGJ_USA" });
    for (const auto& holiday : FestivalTables::weekdayHolidays()) {
        if (holiday.region == "QKGJ_USA" && holiday.key == festivalKey && holiday.key != "MQJMothersDay"
            && holiday.key != "FQJFathersDay")
            return list({ "QKGJ_USA" });
    }
    auto observes = [&](const RegionFestivals& festivals, bool lunarToo) {
        auto has = [&](const FestivalDictionary& dictionary) {
            return std::any_of(
                dictionary.begin(), dictionary.end(), [&](const auto& entry) { return entry.second == festivalKey; });
        };
        return has(festivals.solar) || (lunarToo && has(festivals.lunar));
    };
    std::string text = "(";
    const std::pair<const char*, bool> regions[] { { "QKGJ_CN", true }, { "QKGJ_HK", true }, { "QKGJ_MLXY", true },
        { "QKGJ_TW", true }, { "QKGJ_XJP", true }, { "QKGJ_USA", false } };
    for (const auto& [region, lunarToo] : regions) {
        if (observes(RegionFestivalsOf(region), lunarToo))
            text += caption(region) + ",";
    }
    // Without any region the text stays "()".
    if (text.size() > 1)
        text.pop_back();
    return text + ")";
}

std::string GetFuJie(int year)
{
    auto date = easterOffset(year, 0);
    return date ? mmdd(*date) : "";
}

std::string GEtYeSuSouNanRi(int year)
{
    auto date = easterOffset(year, -2);
    return date ? mmdd(*date) : "";
}

std::vector<std::string> GetLiShi(int, int month, int day)
{
    const auto& keys = InitLishi();
    auto found = keys.find(mmdd(month, day));
    return found == keys.end() ? std::vector<std::string> {} : std::vector<std::string> { found->second };
}

std::vector<std::string> GetXiaoHua(int, int month, int day)
{
    const auto& keys = InitXiaoHua();
    auto found = keys.find(mmdd(month, day));
    return found == keys.end() ? std::vector<std::string> {} : std::vector<std::string> { found->second };
}

} // namespace QKGlobal
