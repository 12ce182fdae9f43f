#include "engine/QKGlobalDayFestivals.h"

#include "engine/FestivalTables.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDateHelpers.h"
#include "engine/QKGlobalLunar.h"
#include "engine/QKGlobalSettings.h"
#include "engine/QKGlobalSolarTerms.h"
#include "engine/UserFestivals.h"
#include "platform/foundation/Log.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace QKGlobal {

namespace {

void add(std::vector<std::string>& list, std::string key)
{
    // A row whose title is no caption has no key to show.
    if (key.empty())
        return;
    if (std::find(list.begin(), list.end(), key) == list.end())
        list.push_back(std::move(key));
}

int field(const Row& row, std::size_t index)
{
    return index < row.size() ? std::atoi(row[index].c_str()) : 0;
}

int dayValue(const std::string& text)
{
    return text.empty() ? 0 : std::atoi(text.c_str());
}

std::vector<int> regionCodes(const std::vector<std::string>& regionKeys)
{
    std::vector<int> codes;
    for (const auto& key : regionKeys) {
        if (auto code = FestivalRegionCode(key))
            codes.push_back(*code);
    }
    return codes;
}

DayFestivalRows festivalRows(const std::vector<std::string>& regionKeys, int year, int month, int day)
{
    if (regionKeys.empty())
        return { .noRegionShown = true, .rows = {} };
    std::vector<int> codes = regionCodes(regionKeys);
    if (codes.empty())
        return {};
    return { .noRegionShown = false, .rows = UserFestivalRowsOfDay(year, month, day, codes) };
}

// The values of a day that the festival queries compare with: year, 0-based month, day, lunar
// month and day (0 without), week of the month, Sunday-first weekday.
SqlParameters dayValues(int year, int month, int day)
{
    auto lunar = GetNLDate(year, month, day);
    using I = std::int64_t;
    return { I(year), I(month - 1), I(day), I(lunar ? lunar->month : 0), I(lunar ? lunar->day : 0),
        I(getWeekNum(year, month, day)), I(getDayOfWeek(getWeekday(year, month, day))) };
}

std::string regionClause(const std::vector<int>& regionCodes)
{
    std::string codes;
    for (int code : regionCodes)
        codes += (codes.empty() ? "" : ",") + std::to_string(code);
    return "and bmemo.country in (" + codes + ")";
}

std::vector<std::string> dayList(
    int year, int month, int day, int firstWeekIndex, const DayFestivalRows& rows, const CaptionSource& captions)
{
    qk::NSLogVerbose("firstWeekIndex=" + std::to_string(firstWeekIndex));
    std::vector<std::string> list;

    auto terms = FestivalTables::termKeys(month);
    for (int index = 0; index < 2; ++index) {
        std::string termDay = GetSPJIEQI(year, month, index);
        if (!termDay.empty() && dayValue(termDay) == day)
            add(list, std::string(terms[std::size_t(index)]));
    }
    for (const auto& nine : FestivalTables::nineDays()) {
        if (nine.month != month)
            continue;
        std::string nineDay = GetSPJIU(year, nine.group, nine.index);
        if (!nineDay.empty() && dayValue(nineDay) == day)
            add(list, std::string(nine.key));
    }
    if (month == 4) {
        std::string qingming = GetSPJIEQI(year, 4, 0);
        if (!qingming.empty() && dayValue(qingming) == day)
            add(list, "QMJQingMingFestival");
        if (!qingming.empty() && dayValue(qingming) == day + 1)
            add(list, "HanshijieFestival");
    }
    if (month == 12) {
        std::string solstice = GetSPJIEQI(year, 12, 1);
        if (!solstice.empty() && dayValue(solstice) == day)
            add(list, "DZwintersolstice");
    }

    if (rows.noRegionShown)
        return list;

    appendFestivalKeysOfDay(list, rows.rows, year, month, day, firstWeekIndex, captions);
    return list;
}

} // namespace

void appendFestivalKeysOfDay(std::vector<std::string>& list, const Rows& rows, int year, int month, int day,
    int firstWeekIndex, const CaptionSource& captions)
{
    int firstDayOfWeek = firstWeekIndex == 7 ? 1 : firstWeekIndex + 1;
    auto lunar = GetNLDate(year, month, day);
    bool lunarMatches = lunar && lunar->hour == 0;
    int dayOfWeek = (firstDayOfWeek - 1 + day - 1) % 7 + 1;
    int occurrence = (day - 1) / 7 + 1;
    for (const auto& row : rows) {
        if (!festivalRowKeptInYear(row, year))
            continue;
        bool onSolarDate = field(row, 11) == month - 1 && field(row, 12) == day;
        if (isOneDateRow(row)) {
            if (onSolarDate)
                add(list, captions.byValue(row[3]));
            continue;
        }
        bool matches = onSolarDate
            || (field(row, 11) == month - 1 && field(row, 27) == dayOfWeek && field(row, 26) == occurrence)
            || (lunarMatches && field(row, 17) == lunar->month && field(row, 18) == lunar->day);
        if (matches)
            add(list, captions.byValue(row[3]));
    }
}

bool isOneDateRow(const Row& row)
{
    return row.size() > 32 && !row[10].empty() && field(row, 32) == 0;
}

bool festivalRowKeptInYear(const Row& row, int year)
{
    if (row.size() <= 32 || row[10].empty())
        return true;
    return isOneDateRow(row) ? field(row, 10) == year : field(row, 10) <= year;
}

std::string festivalCodeList(const std::vector<std::string>& regionKeys)
{
    std::string codes;
    for (const auto& key : regionKeys) {
        if (auto code = FestivalRegionCode(key))
            codes += std::to_string(*code) + ",";
    }
    return codes;
}

DayFestivalRows getSqlArray(int year, int month, int day)
{
    return festivalRows(GetShowJRGJS(), year, month, day);
}

DayFestivalRows getSqlArrayTiXing(int year, int month, int day)
{
    return festivalRows(GetShowJRGJSTQ(), year, month, day);
}

std::vector<std::string> GetJrRi(int year, int month, int day, int firstWeekIndex)
{
    return dayList(year, month, day, firstWeekIndex, getSqlArray(year, month, day), ApplicationCaptions());
}

std::vector<std::string> GetJrRiTiXing(int year, int month, int day, int firstWeekIndex)
{
    return dayList(year, month, day, firstWeekIndex, getSqlArrayTiXing(year, month, day), ApplicationCaptions());
}

std::vector<std::vector<std::string>> GetJrRiTiXingOfDays(qk::CivilDate first, int count)
{
    std::vector<std::vector<std::string>> lists;
    if (count <= 0)
        return lists;
    auto regionKeys = GetShowJRGJSTQ();
    std::vector<int> codes = regionCodes(regionKeys);
    std::vector<Rows> rows = regionKeys.empty() || codes.empty() ? std::vector<Rows>(std::size_t(count))
                                                                 : UserFestivalRowsOfDays(first, count, codes);
    rows.resize(std::size_t(count));
    const CaptionSource& captions = ApplicationCaptions();
    for (int k = 0; k < count; ++k) {
        qk::CivilDate day = qk::addDays(first, k);
        DayFestivalRows festivals { .noRegionShown = regionKeys.empty(), .rows = std::move(rows[std::size_t(k)]) };
        lists.push_back(
            dayList(day.year, day.month, day.day, getMonthWeekday(day.year, day.month), festivals, captions));
    }
    return lists;
}

std::vector<std::string> GetJrRi(
    int year, int month, int day, int firstWeekIndex, const Rows& festivalRows, const CaptionSource& captions)
{
    return dayList(year, month, day, firstWeekIndex, { .noRegionShown = false, .rows = festivalRows }, captions);
}

SqlStatement dayFestivalRowsQuery(int year, int month, int day, const std::vector<int>& regionCodes)
{
    std::string region = regionClause(regionCodes);
    SqlParameters values = dayValues(year, month, day);
    // ?1 year, ?2 0-based month, ?3 day, ?4 lunar month, ?5 lunar day, ?6 week of the month,
    // ?7 Sunday-first weekday.
    std::string sql = "select * from( select  *  from bmemo where bmemo.syear=?1 and bmemo.smonth=?2 and "
                      "bmemo.sdate=?3 and bmemo.cycle=0 and bmemo.memo_type=5 "
        + region
        + " UNION select *  from bmemo where bmemo.smonth=?2 and bmemo.sdate=?3 and bmemo.cycle =4 and "
          "bmemo.memo_type=5 "
        + region
        + " UNION select *  from bmemo where bmemo.nmonth=?4 and bmemo.ndate=?5 and bmemo.cycle =6 and "
          "bmemo.memo_type=5 "
        + region
        + " UNION select  *  from bmemo where bmemo.smonth=?2 and bmemo.week_of_month=?6 and "
          "bmemo.day_of_week=?7 and cycle=7 and bmemo.memo_type=5 "
        + region + ") as btable;";
    return { std::move(sql), std::move(values) };
}

SqlStatement daysFestivalRowsQuery(qk::CivilDate first, int count, const std::vector<int>& regionCodes)
{
    // Each day's values are a row of `days`, compared with as the day query compares with its
    // bound values (they have no affinity either). The rows of one date are looked up by date and
    // rule for each day; those of a yearly rule are read once, each then matched with every day.
    // The union sorts and drops repeats by the whole row as the day query's does, the day's number
    // last, so that each day keeps its rows in that query's order.
    std::string days;
    SqlParameters values;
    for (int k = 0; k < count; ++k) {
        qk::CivilDate day = qk::addDays(first, k);
        days += (k ? ",(" : "(") + std::to_string(k);
        SqlParameters ofDay = dayValues(day.year, day.month, day.day);
        for (std::size_t i = 1; i <= ofDay.size(); ++i)
            days += ",?" + std::to_string(values.size() + i);
        days += ")";
        values.insert(values.end(), ofDay.begin(), ofDay.end());
    }
    std::string region = regionClause(regionCodes);
    std::string sql = "with days(k,y,m,d,lm,ld,w,dw) as materialized (values " + days
        + ") select bmemo.*, days.k from days cross join bmemo where bmemo.syear=days.y and bmemo.smonth=days.m and "
          "bmemo.sdate=days.d and bmemo.cycle=0 and bmemo.memo_type=5 "
        + region
        + " UNION select bmemo.*, days.k from bmemo cross join days where bmemo.smonth=days.m and "
          "bmemo.sdate=days.d and bmemo.cycle =4 and bmemo.memo_type=5 "
        + region
        + " UNION select bmemo.*, days.k from bmemo cross join days where bmemo.nmonth=days.lm and "
          "bmemo.ndate=days.ld and bmemo.cycle =6 and bmemo.memo_type=5 "
        + region
        + " UNION select bmemo.*, days.k from bmemo cross join days where bmemo.smonth=days.m and "
          "bmemo.week_of_month=days.w and bmemo.day_of_week=days.dw and cycle=7 and bmemo.memo_type=5 "
        + region;
    return { std::move(sql), std::move(values) };
}

std::string GetCountryString()
{
    auto shown = GetShowJRGJS();
    return shown.empty() ? "1," : festivalCodeList(shown);
}

int getJieQiOfMonth(int year, int month)
{
    return dayValue(GetSPJIEQI(year, month, 0));
}

} // namespace QKGlobal
