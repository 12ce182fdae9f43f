#include "engine/IDJChineseCalendar.h"

#include "engine/ChineseCalendarDB.h"
#include "engine/ChineseDate.h"
#include "engine/IDJCalendarUtil.h"
#include "engine/Sexagenary.h"
#include "engine/SolarDate.h"

#include "platform/foundation/Clock.h"

#include <array>

namespace {

std::vector<std::string> sexagenaryNames()
{
    std::vector<std::string> names;
    for (int i = 0; i < 60; ++i)
        names.push_back(Sexagenary::jiaZiName(i));
    return names;
}

std::vector<std::string> dayNames()
{
    constexpr std::array<const char*, 10> Units = { "一", "二", "三", "四", "五", "六", "七", "八", "九", "十" };
    std::vector<std::string> names;
    for (int day = 1; day <= 30; ++day) {
        if (day <= 10)
            names.push_back(std::string("初") + Units[day - 1]);
        else if (day < 20)
            names.push_back(std::string("十") + Units[day - 11]);
        else if (day == 20)
            names.push_back("二十");
        else if (day < 30)
            names.push_back(std::string("廿") + Units[day - 21]);
        else
            names.push_back("三十");
    }
    return names;
}

} // namespace

std::shared_ptr<IDJChineseCalendar> IDJChineseCalendar::initWithYearStart(unsigned yearStart, unsigned end)
{
    return initWithYearStart(
        yearStart, end, std::chrono::time_point_cast<std::chrono::system_clock::duration>(qk::now()));
}

std::shared_ptr<IDJChineseCalendar> IDJChineseCalendar::initWithYearStart(
    unsigned yearStart, unsigned end, std::chrono::system_clock::time_point now)
{
    auto calendar = std::make_shared<IDJChineseCalendar>();
    Today today = todayAt(now);
    calendar->setUpWithYearStart(yearStart, end, today);
    calendar->setUpLunarFrom(today);
    return calendar;
}

void IDJChineseCalendar::setUpLunarFrom(const Today& today)
{
    ChineseDate lunar(1901, 1, 1);
    SolarDate(today.year, today.month, today.day).ToChineseDate(lunar);
    setYear(std::to_string(lunar.year));
    setMonth(IDJCalendarUtil::monthFromCppToMineWithYear(lunar.year, lunar.month));
    setDay(std::to_string(lunar.day));

    auto [era, jiazi] = ChineseCalendarDB::GetEraAndJiazi(lunar.year);
    setEra(std::to_string(era));
    m_jiazi = std::to_string(jiazi);
    m_animal = IDJCalendarUtil::animalWithJiazi(jiazi);

    m_chineseYears = sexagenaryNames();
    m_chineseMonths
        = { "正月", "二月", "三月", "四月", "五月", "六月", "七月", "八月", "九月", "十月", "冬月", "腊月" };
    m_chineseDays = dayNames();
}

std::vector<std::string> IDJChineseCalendar::yearsInRange() const
{
    std::vector<std::string> years;
    for (unsigned long long year = yearStart(); year <= yearEnd(); ++year) {
        auto [era, jiazi] = ChineseCalendarDB::GetEraAndJiazi(static_cast<int>(year));
        years.push_back(std::to_string(era) + "-" + std::to_string(jiazi) + "-" + std::to_string(year));
    }
    return years;
}

std::vector<std::string> IDJChineseCalendar::monthsInYear(unsigned year) const
{
    std::vector<std::string> keys;
    int count = ChineseCalendarDB::GetYearMonths(static_cast<int>(year));
    for (int month = 1; month <= count; ++month)
        keys.push_back(IDJCalendarUtil::monthFromCppToMineWithYear(year, month));
    return keys;
}

std::vector<std::string> IDJChineseCalendar::daysInMonth(const std::string& month, unsigned year) const
{
    int count = ChineseCalendarDB::GetMonthDays(
        static_cast<int>(year), static_cast<int>(IDJCalendarUtil::monthFromMineToCppWithYear(year, month)));
    std::vector<std::string> days;
    for (int day = 1; day <= count; ++day)
        days.push_back(std::to_string(day));
    return days;
}
