#include "engine/QKGlobalFestivals.h"

#include "engine/FestivalTables.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDateHelpers.h"
#include "engine/QKGlobalDayFestivals.h"
#include "engine/QKGlobalLunar.h"
#include "engine/QKGlobalRows.h"
#include "engine/QKGlobalSettings.h"
#include "engine/QKGlobalSolarTerms.h"
#include "engine/UserFestivals.h"
#include "platform/foundation/Log.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>
#include <string_view>

namespace QKGlobal {

namespace {

RegionFestivals build(std::string_view regionKey)
{
    RegionFestivals festivals;
    if (const auto* region = FestivalTables::region(regionKey)) {
        for (const auto& entry : region->solar)
            festivals.solar.emplace(entry.date, entry.key);
        for (const auto& entry : region->lunar)
            festivals.lunar.emplace(entry.date, entry.key);
    }
    return festivals;
}

template <std::size_t N> struct RegionKeyLiteral {
    char text[N];
    constexpr RegionKeyLiteral(const char (&key)[N]) { std::copy_n(key, N, text); }
};

template <RegionKeyLiteral Key> const RegionFestivals& held()
{
    static const RegionFestivals festivals = build(Key.text);
    return festivals;
}

// Numbers as the day keys spell them in pinyin: 12 "shier", 21 "ershiyi", 30 "sanshi".
std::string pinyinNumber(int value)
{
    static constexpr std::array<std::string_view, 10> kDigits { "", "yi", "er", "san", "si", "wu", "liu", "qi", "ba",
        "jiu" };
    std::string text;
    if (value >= 20)
        text += kDigits[std::size_t(value / 10)];
    if (value >= 10)
        text += "shi";
    text += kDigits[std::size_t(value % 10)];
    return text;
}

// A day of the month spelt digit by digit, always two of them: 01 "lingyi", 10 "yiling", 31 "sanyi".
// Spelt as a number, a day after the months 10 and 12 would run together: 20 October
// ("shi" + "ershi") and 10 December ("shier" + "shi") are both "shiershi".
std::string pinyinDigits(int value)
{
    static constexpr std::array<std::string_view, 10> kDigits { "ling", "yi", "er", "san", "si", "wu", "liu", "qi",
        "ba", "jiu" };
    return std::string(kDigits[std::size_t(value / 10 % 10)]) + std::string(kDigits[std::size_t(value % 10)]);
}

std::string twoDigits(int value)
{
    return FormatMonthOrDay(value);
}

// The description list holds a few days under older spellings; those keys are kept as they are.
FestivalDictionary dayKeys(std::string_view prefix, std::string (*spellDay)(int),
    std::initializer_list<std::pair<const char*, const char*>> kept,
    std::initializer_list<std::pair<int, int>> extraDays = {})
{
    FestivalDictionary keys;
    auto add = [&](int month, int day) {
        keys.emplace(twoDigits(month) + twoDigits(day), std::string(prefix) + pinyinNumber(month) + spellDay(day));
    };
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= getDayCountOfaMonth(month, 2000); ++day)
            add(month, day);
    }
    for (const auto& [month, day] : extraDays)
        add(month, day);
    for (const auto& [date, key] : kept)
        keys[date] = key;
    return keys;
}

std::string shownName(const std::string& title)
{
    if (GetJTType() == 0)
        return title;
    qk::Plist names = GEtGlobalJieRiDataBase();
    std::string trimmed = title;
    trimmed.erase(0, trimmed.find_first_not_of(' '));
    trimmed.erase(trimmed.find_last_not_of(' ') + 1);
    qk::Plist traditional = names.get(trimmed);
    return traditional.type() == qk::Plist::Type::String ? traditional.string() : title;
}

void writeAt(std::vector<std::string>& texts, int day, std::string text)
{
    if (day >= 1 && std::size_t(day) <= texts.size())
        texts[std::size_t(day - 1)] = std::move(text);
}

// The month the writers are given, from the MMDD texts of its first and last day.
struct WriterMonth {
    int month { 0 };
    int firstDay { 0 };
    int lastDay { 0 };
};

WriterMonth writerMonth(const std::string& minGL, const std::string& maxGL)
{
    if (minGL.size() != 4 || maxGL.size() != 4)
        return {};
    return { std::atoi(minGL.substr(0, 2).c_str()), std::atoi(minGL.substr(2).c_str()),
        std::atoi(maxGL.substr(2).c_str()) };
}

void writeDictionaries(const RegionFestivals& festivals, const std::vector<std::string>& lunarKeys,
    std::vector<std::string>& texts, const WriterMonth& shown, const char* marker)
{
    for (int day = shown.firstDay; day >= 1 && day <= shown.lastDay; ++day) {
        auto found = festivals.solar.find(twoDigits(shown.month) + twoDigits(day));
        if (found != festivals.solar.end())
            writeAt(texts, day, GetCaptionByKey(found->second) + marker);
    }
    // A leap month's keys start with "+" and so never match.
    for (std::size_t i = 0; i < lunarKeys.size(); ++i) {
        auto found = festivals.lunar.find(lunarKeys[i]);
        if (found != festivals.lunar.end())
            writeAt(texts, int(i) + 1, GetCaptionByKey(found->second) + marker);
    }
}

void writeWeekdayDays(std::span<const FestivalTables::WeekdayHoliday> holidays, std::string_view region,
    std::vector<std::string>& texts, const WriterMonth& shown, int month, int firstWeekIndex, const char* marker)
{
    for (const auto& holiday : holidays) {
        if (holiday.region != region || holiday.month != month || !FestivalTables::isRegionWeekdayHoliday(holiday))
            continue;
        int day = FestivalTables::dayOfRuleInMonth(holiday.rule, firstWeekIndex + 1, shown.lastDay);
        writeAt(texts, day, GetCaptionByKey(std::string(holiday.key)) + marker);
    }
}

void writeRegion(const RegionFestivals& festivals, const std::vector<std::string>& lunarKeys,
    std::vector<std::string>& texts, const std::string& minGL, const std::string& maxGL)
{
    writeDictionaries(festivals, lunarKeys, texts, writerMonth(minGL, maxGL), "1");
}

void writeRegionWithWeekdays(const RegionFestivals& festivals, std::string_view region,
    const std::vector<std::string>& lunarKeys, std::vector<std::string>& texts, const std::string& minGL,
    const std::string& maxGL, int month, int firstWeekIndex)
{
    auto shown = writerMonth(minGL, maxGL);
    writeDictionaries(festivals, lunarKeys, texts, shown, "1");
    writeWeekdayDays(FestivalTables::weekdayHolidays(), region, texts, shown, month, firstWeekIndex, "1");
}

} // namespace

const RegionFestivals& InitZgJr()
{
    return held<"QKGJ_CN">();
}
const RegionFestivals& InitFJJr()
{
    return held<"QKGJ_FJ">();
}
const RegionFestivals& InitHkJr()
{
    return held<"QKGJ_HK">();
}
const RegionFestivals& InitMLXYJr()
{
    return held<"QKGJ_MLXY">();
}
const RegionFestivals& InitTwJr()
{
    return held<"QKGJ_TW">();
}
const RegionFestivals& InitXjpJr()
{
    return held<"QKGJ_XJP">();
}
const RegionFestivals& InitUSAJr()
{
    return held<"QKGJ_USA">();
}
const RegionFestivals& InitEngJr()
{
    return held<"QKGJ_ENG">();
}
const RegionFestivals& InitAdlyJr()
{
    return held<"QKGJ_ADLY">();
}
const RegionFestivals& InitJndJr()
{
    return held<"QKGJ_JND">();
}
const RegionFestivals& InithgglJr()
{
    return held<"QKGJ_HG">();
}
const RegionFestivals& InitAmJr()
{
    return held<"QKGJ_AM">();
}
const RegionFestivals& InitWorldJr()
{
    return held<"QKGJ_GJ">();
}

const RegionFestivals& RegionFestivalsOf(const std::string& regionKey)
{
    using Init = const RegionFestivals& (*)();
    static constexpr std::pair<std::string_view, Init> kRegions[] { { "QKGJ_CN", InitZgJr }, { "QKGJ_FJ", InitFJJr },
        { "QKGJ_HK", InitHkJr }, { "QKGJ_MLXY", InitMLXYJr }, { "QKGJ_TW", InitTwJr }, { "QKGJ_XJP", InitXjpJr },
        { "QKGJ_USA", InitUSAJr }, { "QKGJ_ENG", InitEngJr }, { "QKGJ_ADLY", InitAdlyJr }, { "QKGJ_JND", InitJndJr },
        { "QKGJ_HG", InithgglJr }, { "QKGJ_AM", InitAmJr }, { "QKGJ_GJ", InitWorldJr } };
    for (const auto& [key, init] : kRegions) {
        if (key == regionKey)
            return init();
    }
    static const RegionFestivals none;
    return none;
}

const FestivalDictionary& InitLishi()
{
    static const FestivalDictionary keys = dayKeys("lishi", pinyinNumber,
        { { "0401", "lishisiyueyi" }, { "1231", "lishisiersanshiyi" } }, { { 2, 30 }, { 2, 31 }, { 4, 31 } });
    return keys;
}

const FestivalDictionary& InitXiaoHua()
{
    // The list has always held the first of January's joke under "yiyi".
    static const FestivalDictionary keys = dayKeys("XIAOHUA", pinyinDigits, { { "0101", "XIAOHUAyiyi" } });
    return keys;
}

void SetJiriToArray(const std::vector<std::string>& lunarKeys, std::vector<std::string>& texts, int year, int month,
    int monthDayCount, int firstWeekIndex)
{
    if (qk::verboseLogging())
        qk::NSLogVerbose("firstWeekIndex=" + std::to_string(firstWeekIndex));
    auto shown = GetShowJRGJS();
    if (shown.empty())
        return;
    std::string codes = festivalCodeList(shown);
    if (codes.empty())
        return;
    codes.pop_back();

    auto firstLunar = GetNLDate(year, month, 1);
    int lunarMonth = firstLunar ? firstLunar->month : 1;
    int previous = lunarMonth == 1 ? 12 : lunarMonth - 1;
    int next = lunarMonth == 12 ? 1 : lunarMonth + 1;

    // The month's rows come from the kept festival rows of the user database, as the month query
    // (one-date rows of the month, yearly solar rows, weekday rules of the month, yearly lunar rows
    // of the lunar months around it) would find them, ascending by createtime: each day shows the
    // last matching row.
    qk::NSLogVerbose("节日开始查询");
    auto found = UserFestivalsOfMonth(codes, year, month, { previous, lunarMonth, next });
    qk::NSLogVerbose("节日查询完成");

    // Sunday-first weekday of the 1st.
    int firstDayOfWeek = (firstWeekIndex + 1) % 7 + 1;
    // The lunar month and day of each day of an ordinary lunar month; a leap month's keys start
    // with "+" and match no row.
    struct LunarDay {
        int month, day, solarDay;
    };
    std::vector<LunarDay> lunarDays;
    lunarDays.reserve(std::min(lunarKeys.size(), std::size_t(std::max(monthDayCount, 0))));
    for (int k = 1; k <= monthDayCount && std::size_t(k) <= lunarKeys.size(); ++k) {
        const std::string& key = lunarKeys[std::size_t(k - 1)];
        if (key.size() == 4 && key[0] != '+')
            lunarDays.push_back({ (key[0] - '0') * 10 + (key[1] - '0'), (key[2] - '0') * 10 + (key[3] - '0'), k });
    }
    const bool traditional = GetJTType() != 0;
    for (const UserFestival* row : found.rows) {
        // A yearly festival shows from the year it was founded.
        if (row->hasYear && !row->fixedDate && row->syear > year)
            continue;
        // Each day gets the last matching row, so a row writes its name on every day it matches;
        // the name is put together only for a row that matches a day.
        std::string name;
        auto write = [&](int day) {
            if (day < 1 || day > monthDayCount)
                return;
            if (name.empty())
                name = (traditional ? shownName(row->title) : row->title) + "1";
            writeAt(texts, day, name);
        };
        if (row->fixedDate) {
            if (row->syear == year && row->smonth == month - 1)
                write(row->sdate);
            continue;
        }
        if (row->smonth == month - 1) {
            write(row->sdate);
            // The weekday rule names a day of the week `weekOfMonth`, the weeks counted from the 1st.
            int week = row->weekOfMonth;
            if (week >= 1 && week <= (monthDayCount - 1) / 7 + 1) {
                for (int k = 7 * (week - 1) + 1; k <= 7 * week; ++k) {
                    if (row->dayOfWeek == (firstDayOfWeek - 1 + k - 1) % 7 + 1)
                        write(k);
                }
            }
        }
        for (const LunarDay& lunar : lunarDays) {
            if (row->nmonth == lunar.month && row->ndate == lunar.day)
                write(lunar.solarDay);
        }
    }
    qk::NSLogVerbose("节日遍历完成");

    if (std::find(shown.begin(), shown.end(), "QKGJ_CN") == shown.end())
        return;
    for (const auto& nine : FestivalTables::nineDays()) {
        if (nine.month != month)
            continue;
        std::string day = GetSPJIU(year, nine.group, nine.index);
        if (!day.empty() && std::atoi(day.c_str()) > 0)
            writeAt(texts, std::atoi(day.c_str()), GetCaptionByKey(std::string(nine.key)) + "6");
    }
    if (month == 4) {
        std::string day = GetSPJIEQI(year, 4, 0);
        if (!day.empty()) {
            int qingming = std::atoi(day.c_str());
            writeAt(texts, qingming, GetCaptionByKey("QMJQingMingFestival") + "1");
            writeAt(texts, qingming - 1, GetCaptionByKey("HanshijieFestival") + "1");
        }
    }
    if (month == 12) {
        std::string day = GetSPJIEQI(year, 12, 1);
        if (!day.empty())
            writeAt(texts, std::atoi(day.c_str()), GetCaptionByKey("DZwintersolstice") + "1");
    }
}

void AddCNJRToArray(const std::vector<std::string>& lunarKeys, std::vector<std::string>& texts,
    const std::string& minGL, const std::string& maxGL, int)
{
    writeRegion(InitZgJr(), lunarKeys, texts, minGL, maxGL);
}

void AddHKJRToArray(const std::vector<std::string>& lunarKeys, std::vector<std::string>& texts,
    const std::string& minGL, const std::string& maxGL, int)
{
    writeRegion(InitHkJr(), lunarKeys, texts, minGL, maxGL);
}

void AddFJJRToArray(const std::vector<std::string>& lunarKeys, std::vector<std::string>& texts,
    const std::string& minGL, const std::string& maxGL, int)
{
    writeRegion(InitFJJr(), lunarKeys, texts, minGL, maxGL);
}

void AddMLXYJRToArray(const std::vector<std::string>& lunarKeys, std::vector<std::string>& texts,
    const std::string& minGL, const std::string& maxGL, int)
{
    writeRegion(InitMLXYJr(), lunarKeys, texts, minGL, maxGL);
}

void AddTWJRToArray(const std::vector<std::string>& lunarKeys, std::vector<std::string>& texts,
    const std::string& minGL, const std::string& maxGL, int)
{
    writeRegion(InitTwJr(), lunarKeys, texts, minGL, maxGL);
}

void AddAMJRToArray(const std::vector<std::string>& lunarKeys, std::vector<std::string>& texts,
    const std::string& minGL, const std::string& maxGL, int)
{
    writeRegion(InitAmJr(), lunarKeys, texts, minGL, maxGL);
}

void AddXJPJRToArray(const std::vector<std::string>& lunarKeys, std::vector<std::string>& texts,
    const std::string& minGL, const std::string& maxGL, int month, int firstWeekIndex)
{
    writeRegionWithWeekdays(InitXjpJr(), "QKGJ_XJP", lunarKeys, texts, minGL, maxGL, month, firstWeekIndex);
}

void AddENGJRToArray(const std::vector<std::string>& lunarKeys, std::vector<std::string>& texts,
    const std::string& minGL, const std::string& maxGL, int month, int firstWeekIndex)
{
    writeRegionWithWeekdays(InitEngJr(), "QKGJ_ENG", lunarKeys, texts, minGL, maxGL, month, firstWeekIndex);
}

void AddADLYJRToArray(const std::vector<std::string>& lunarKeys, std::vector<std::string>& texts,
    const std::string& minGL, const std::string& maxGL, int month, int firstWeekIndex)
{
    writeRegionWithWeekdays(InitAdlyJr(), "QKGJ_ADLY", lunarKeys, texts, minGL, maxGL, month, firstWeekIndex);
}

void AddJNDJRToArray(const std::vector<std::string>& lunarKeys, std::vector<std::string>& texts,
    const std::string& minGL, const std::string& maxGL, int month, int firstWeekIndex)
{
    writeRegionWithWeekdays(InitJndJr(), "QKGJ_JND", lunarKeys, texts, minGL, maxGL, month, firstWeekIndex);
}

void AddUSAJRToArray(const std::vector<std::string>& lunarKeys, std::vector<std::string>& texts,
    const std::string& minGL, const std::string& maxGL, int month, int firstWeekIndex)
{
    writeRegionWithWeekdays(InitUSAJr(), "QKGJ_USA", lunarKeys, texts, minGL, maxGL, month, firstWeekIndex);
}

void AddWorldJRToArray(const std::vector<std::string>& lunarKeys, std::vector<std::string>& texts,
    const std::string& minGL, const std::string& maxGL, int month, int firstWeekIndex)
{
    auto shown = writerMonth(minGL, maxGL);
    writeDictionaries(InitWorldJr(), lunarKeys, texts, shown, "");
    writeWeekdayDays(FestivalTables::worldWeekdayDays(), "QKGJ_GJ", texts, shown, month, firstWeekIndex, "");
}

void setJieRiToArray(
    const std::map<std::string, std::vector<std::string>>& rowsByDay, std::vector<std::string>& texts, int)
{
    constexpr std::size_t kTitle = 3;
    for (const auto& [day, row] : rowsByDay) {
        if (row.size() > kTitle)
            writeAt(texts, std::atoi(day.c_str()), row[kTitle] + "1");
    }
}

} // namespace QKGlobal
