#include "engine/IDJCalendar.h"

#include "engine/SolarDate.h"

#include "platform/foundation/Clock.h"

#include <cstdlib>
#include <ctime>

std::shared_ptr<IDJCalendar> IDJCalendar::initWithYearStart(unsigned yearStart, unsigned end)
{
    return initWithYearStart(
        yearStart, end, std::chrono::time_point_cast<std::chrono::system_clock::duration>(qk::now()));
}

std::shared_ptr<IDJCalendar> IDJCalendar::initWithYearStart(
    unsigned yearStart, unsigned end, std::chrono::system_clock::time_point now)
{
    auto calendar = std::make_shared<IDJCalendar>();
    calendar->setUpWithYearStart(yearStart, end, todayAt(now));
    return calendar;
}

IDJCalendar::Today IDJCalendar::todayAt(std::chrono::system_clock::time_point now)
{
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local {};
    localtime_r(&seconds, &local);
    return { local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday + 1 };
}

void IDJCalendar::setUpWithYearStart(unsigned yearStart, unsigned end, const Today& today)
{
    m_yearStart = yearStart;
    m_yearEnd = end;
    m_weekdays = { "周日", "周一", "周二", "周三", "周四", "周五", "周六" };
    // The Gregorian calendar's era of every year from 1 on (AD).
    constexpr int CommonEra = 1;
    m_era = std::to_string(CommonEra);
    m_year = std::to_string(today.year);
    m_month = std::to_string(today.month);
    m_day = std::to_string(today.day);
    m_weekday = std::to_string(today.weekday);
}

std::vector<std::string> IDJCalendar::yearsInRange() const
{
    std::vector<std::string> years;
    for (unsigned long long year = m_yearStart; year <= m_yearEnd; ++year)
        years.push_back(std::to_string(year));
    return years;
}

std::vector<std::string> IDJCalendar::monthsInYear(unsigned) const
{
    std::vector<std::string> months;
    for (int month = 1; month <= 12; ++month)
        months.push_back(std::to_string(month));
    return months;
}

std::vector<std::string> IDJCalendar::daysInMonth(const std::string& month, unsigned year) const
{
    int count
        = SolarDate::DaysInMonth(static_cast<int>(year), static_cast<int>(std::strtol(month.c_str(), nullptr, 10)));
    std::vector<std::string> days;
    for (int day = 1; day <= count; ++day)
        days.push_back(std::to_string(day));
    return days;
}
