#include "engine/IDJCalendar.h"
#include "engine/ChineseCalendarDB.h"
#include "engine/IDJCalendarUtil.h"
#include "engine/IDJChineseCalendar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <tuple>

namespace {

using namespace std::chrono;

// Noon in Beijing: the same calendar day in every time zone a test might run in.
system_clock::time_point beijingNoon(year_month_day date)
{
    return sys_days { date } + hours { 4 };
}

std::string text(year_month_day date)
{
    return std::to_string(int(date.year())) + "-" + std::to_string(unsigned(date.month())) + "-"
        + std::to_string(unsigned(date.day()));
}

std::vector<std::string> numbers(int from, int to)
{
    std::vector<std::string> texts;
    for (int n = from; n <= to; ++n)
        texts.push_back(std::to_string(n));
    return texts;
}

TEST(IDJCalendarUtil, MonthKeysAndSequenceNumbers)
{
    struct Case {
        unsigned year;
        const char* key;
        unsigned sequence;
    };
    const Case cases[] = {
        { 2033, "a-1", 1 },
        { 2033, "a-11", 11 },
        { 2033, "b-11", 12 },
        { 2033, "a-12", 13 },
        { 2034, "a-12", 12 },
        { 2020, "a-4", 4 },
        { 2020, "b-4", 5 },
        { 2020, "a-5", 6 },
        { 2050, "b-3", 4 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IDJCalendarUtil::monthFromMineToCppWithYear(c.year, c.key), c.sequence) << c.year << " " << c.key;
        EXPECT_EQ(IDJCalendarUtil::monthFromCppToMineWithYear(c.year, c.sequence), c.key) << c.year << " " << c.key;
    }
    // Every month of every year: the key names the month back, and the keys of a year are distinct.
    for (unsigned year = ChineseCalendarDB::FirstYear; year <= ChineseCalendarDB::LastYear; ++year) {
        std::set<std::string> keys;
        for (int month = 1; month <= ChineseCalendarDB::GetYearMonths(year); ++month) {
            std::string key = IDJCalendarUtil::monthFromCppToMineWithYear(year, month);
            keys.insert(key);
            ASSERT_EQ(IDJCalendarUtil::monthFromMineToCppWithYear(year, key), unsigned(month)) << year << " " << key;
        }
        ASSERT_EQ(int(keys.size()), ChineseCalendarDB::GetYearMonths(year)) << year;
    }
}

TEST(IDJCalendarUtil, ConversionsByMonthKey)
{
    using DateComponents = qk::CivilDate;
    struct Case {
        unsigned year;
        const char* key;
        unsigned day;
        DateComponents solar;
        unsigned sequence;
    };
    const Case cases[] = {
        { 2033, "b-11", 1, { 2033, 12, 22 }, 12 },
        { 2033, "a-12", 1, { 2034, 1, 20 }, 13 },
        { 2020, "b-4", 1, { 2020, 5, 23 }, 5 },
        { 2025, "b-6", 1, { 2025, 7, 25 }, 7 },
        { 1999, "a-12", 29, { 2000, 2, 4 }, 12 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IDJCalendarUtil::toSolarDateWithYear(c.year, c.key, c.day), c.solar) << c.year << " " << c.key;
        DateComponents lunar
            = IDJCalendarUtil::toChineseDateWithYear(c.solar.year, std::to_string(c.solar.month), c.solar.day);
        EXPECT_EQ(lunar, DateComponents(int(c.year), int(c.sequence), int(c.day))) << c.year << " " << c.key;
    }
    EXPECT_EQ(IDJCalendarUtil::toChineseDateWithYear(1901, "2", 18), DateComponents(1901, 1, 1));
    EXPECT_EQ(IDJCalendarUtil::toChineseDateWithYear(2051, "2", 11), DateComponents(1901, 1, 1));
}

TEST(IDJCalendarUtil, WeekdaysCountFromSunday)
{
    EXPECT_EQ(IDJCalendarUtil::weekDayWithSolarYear(2000, "1", 1), 6);
    EXPECT_EQ(IDJCalendarUtil::weekDayWithSolarYear(1, "1", 1), 1);
    EXPECT_EQ(IDJCalendarUtil::weekDayWithSolarYear(2024, "2", 29), 4);
    EXPECT_EQ(IDJCalendarUtil::weekDayWithChineseYear(2033, "b-11", 1), 4); // 2033-12-22, a Thursday
    EXPECT_EQ(IDJCalendarUtil::weekDayWithChineseYear(2000, "a-1", 1), 6); // 2000-02-05, a Saturday
}

TEST(IDJCalendarUtil, AnimalsAndCycleNumbers)
{
    const std::pair<unsigned, const char*> animals[] = {
        { 1, "鼠" },
        { 2, "牛" },
        { 11, "狗" },
        { 12, "猪" },
        { 13, "鼠" },
        { 38, "牛" },
        { 60, "猪" },
    };
    for (const auto& [jiazi, animal] : animals)
        EXPECT_EQ(IDJCalendarUtil::animalWithJiazi(jiazi), animal) << jiazi;
    int era = 0, jiazi = 0;
    IDJCalendarUtil::jiaziWithYear(1924, era, jiazi);
    EXPECT_EQ(era, 77);
    EXPECT_EQ(jiazi, 1);
}

TEST(IDJCalendarUtil, SolarTermsKeyedByLunarDay)
{
    auto terms = IDJCalendarUtil::jieqiWithYear(2033);
    EXPECT_EQ(terms.size(), 24u);
    EXPECT_EQ(terms["a-12-5"], "小寒"); // 2033-01-05, in the twelfth month of lunar 2032
    EXPECT_EQ(terms["a-1-4"], "立春"); // 2033-02-03
    EXPECT_EQ(terms["a-1-19"], "雨水"); // 2033-02-18
    EXPECT_EQ(terms["a-11-30"], "冬至"); // 2033-12-21, the day before the leap eleventh month
    EXPECT_EQ(terms["a-6-26"], "大暑"); // 2033-07-22
    EXPECT_THROW(IDJCalendarUtil::jieqiWithYear(2051), ChineseCalendarDB::InvalidParamter);
}

TEST(IDJCalendar, GregorianModelStartsTodayAndListsTheWheels)
{
    auto calendar = IDJCalendar::initWithYearStart(1931, 2049, beijingNoon(2020y / 5 / 23));
    EXPECT_EQ(calendar->era(), "1");
    EXPECT_EQ(calendar->year(), "2020");
    EXPECT_EQ(calendar->month(), "5");
    EXPECT_EQ(calendar->day(), "23");
    EXPECT_EQ(calendar->weekday(), "7");
    EXPECT_EQ(calendar->weekdays().front(), "周日");
    EXPECT_EQ(calendar->weekdays().back(), "周六");

    EXPECT_EQ(calendar->yearsInRange(), numbers(1931, 2049));
    EXPECT_EQ(calendar->monthsInYear(2033), numbers(1, 12));
    const std::tuple<const char*, unsigned, int> months[] = {
        { "2", 2000, 29 },
        { "2", 1900, 28 },
        { "2", 2024, 29 },
        { "4", 2023, 30 },
        { "12", 2023, 31 },
    };
    for (const auto& [month, year, days] : months)
        EXPECT_EQ(calendar->daysInMonth(month, year), numbers(1, days)) << year << "-" << month;
}

TEST(IDJChineseCalendar, LunarModelStartsAtTodaysLunarDate)
{
    struct Case {
        year_month_day today;
        const char* year;
        const char* month;
        const char* day;
        const char* era;
        const char* jiazi;
        const char* animal;
    };
    const Case cases[] = {
        { 2020y / 5 / 23, "2020", "b-4", "1", "78", "37", "鼠" },
        { 2034y / 1 / 20, "2033", "a-12", "1", "78", "50", "牛" },
        { 2000y / 2 / 4, "1999", "a-12", "29", "78", "16", "兔" },
        // Outside the engine's range the model stays on lunar 1901-01-01.
        { 1901y / 2 / 18, "1901", "a-1", "1", "76", "38", "牛" },
        { 2051y / 2 / 11, "1901", "a-1", "1", "76", "38", "牛" },
    };
    for (const auto& c : cases) {
        auto calendar = IDJChineseCalendar::initWithYearStart(1901, 2049, beijingNoon(c.today));
        EXPECT_EQ(calendar->year(), c.year) << text(c.today);
        EXPECT_EQ(calendar->month(), c.month) << text(c.today);
        EXPECT_EQ(calendar->day(), c.day) << text(c.today);
        EXPECT_EQ(calendar->era(), c.era) << text(c.today);
        EXPECT_EQ(calendar->jiazi(), c.jiazi) << text(c.today);
        EXPECT_EQ(calendar->animal(), c.animal) << text(c.today);
    }
}

TEST(IDJChineseCalendar, NameListsOfTheWheels)
{
    auto calendar = IDJChineseCalendar::initWithYearStart(1901, 2049, beijingNoon(2020y / 5 / 23));
    const auto& years = calendar->chineseYears();
    ASSERT_EQ(years.size(), 60u);
    EXPECT_EQ(years[0], "甲子");
    EXPECT_EQ(years[22], "丙戌");
    EXPECT_EQ(years[37], "辛丑");
    EXPECT_EQ(years[59], "癸亥");
    const auto& months = calendar->chineseMonths();
    ASSERT_EQ(months.size(), 12u);
    EXPECT_EQ(months[0], "正月");
    EXPECT_EQ(months[10], "冬月");
    EXPECT_EQ(months[11], "腊月");
    const std::vector<std::string> days = {
        "初一",
        "初二",
        "初三",
        "初四",
        "初五",
        "初六",
        "初七",
        "初八",
        "初九",
        "初十",
        "十一",
        "十二",
        "十三",
        "十四",
        "十五",
        "十六",
        "十七",
        "十八",
        "十九",
        "二十",
        "廿一",
        "廿二",
        "廿三",
        "廿四",
        "廿五",
        "廿六",
        "廿七",
        "廿八",
        "廿九",
        "三十",
    };
    EXPECT_EQ(calendar->chineseDays(), days);
}

TEST(IDJChineseCalendar, WheelsOfALeapYear)
{
    auto calendar = IDJChineseCalendar::initWithYearStart(1901, 2049, beijingNoon(2020y / 5 / 23));
    const std::vector<std::string> keys2033
        = { "a-1", "a-2", "a-3", "a-4", "a-5", "a-6", "a-7", "a-8", "a-9", "a-10", "a-11", "b-11", "a-12" };
    EXPECT_EQ(calendar->monthsInYear(2033), keys2033);
    EXPECT_EQ(calendar->monthsInYear(2034).size(), 12u);
    EXPECT_EQ(calendar->monthsInYear(2034).back(), "a-12");
    EXPECT_EQ(calendar->daysInMonth("b-11", 2033), numbers(1, 29));
    EXPECT_EQ(calendar->daysInMonth("a-12", 2033), numbers(1, 30));
    EXPECT_EQ(calendar->daysInMonth("a-11", 2033), numbers(1, 30));

    calendar->setYearStart(1901);
    calendar->setYearEnd(1902);
    EXPECT_EQ(calendar->yearsInRange(), (std::vector<std::string> { "76-38-1901", "76-39-1902" }));
    calendar->setYearStart(2015);
    calendar->setYearEnd(2015);
    EXPECT_EQ(calendar->yearsInRange(), (std::vector<std::string> { "78-32-2015" }));
    EXPECT_THROW(calendar->daysInMonth("a-12", 2051), ChineseCalendarDB::InvalidParamter);
}

TEST(IDJChineseCalendar, ModelsAreToldApartByClass)
{
    std::shared_ptr<IDJCalendar> lunar = IDJChineseCalendar::initWithYearStart(1901, 2049);
    std::shared_ptr<IDJCalendar> gregorian = IDJCalendar::initWithYearStart(1931, 2049);
    EXPECT_NE(std::dynamic_pointer_cast<IDJChineseCalendar>(lunar), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<IDJChineseCalendar>(gregorian), nullptr);
    EXPECT_EQ(lunar->monthsInYear(2033).size(), 13u);
}

} // namespace
