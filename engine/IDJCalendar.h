#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

// Gregorian model of a date picker: the lists its wheels show and the current selection, all as decimal
// strings without leading zeros. It starts at today's date in the device's time zone.
class IDJCalendar {
public:
    IDJCalendar() = default;
    virtual ~IDJCalendar() = default;

    static std::shared_ptr<IDJCalendar> initWithYearStart(unsigned yearStart, unsigned end);
    // As above, with "today" taken from the given instant rather than the clock.
    static std::shared_ptr<IDJCalendar> initWithYearStart(
        unsigned yearStart, unsigned end, std::chrono::system_clock::time_point now);

    // One entry per year from yearStart to yearEnd, both included.
    virtual std::vector<std::string> yearsInRange() const;
    virtual std::vector<std::string> monthsInYear(unsigned year) const;
    virtual std::vector<std::string> daysInMonth(const std::string& month, unsigned year) const;

    unsigned yearStart() const { return m_yearStart; }
    void setYearStart(unsigned yearStart) { m_yearStart = yearStart; }
    unsigned yearEnd() const { return m_yearEnd; }
    void setYearEnd(unsigned yearEnd) { m_yearEnd = yearEnd; }

    const std::string& era() const { return m_era; }
    void setEra(std::string era) { m_era = std::move(era); }
    const std::string& year() const { return m_year; }
    void setYear(std::string year) { m_year = std::move(year); }
    const std::string& month() const { return m_month; }
    void setMonth(std::string month) { m_month = std::move(month); }
    const std::string& day() const { return m_day; }
    void setDay(std::string day) { m_day = std::move(day); }
    // 1 for Sunday to 7 for Saturday.
    const std::string& weekday() const { return m_weekday; }
    void setWeekday(std::string weekday) { m_weekday = std::move(weekday); }

    // "周日" to "周六", Sunday first.
    const std::vector<std::string>& weekdays() const { return m_weekdays; }
    void setWeekdays(std::vector<std::string> weekdays) { m_weekdays = std::move(weekdays); }

protected:
    struct Today {
        int year = 0;
        int month = 0;
        int day = 0;
        int weekday = 0; // 1 for Sunday
    };
    // Today's Gregorian date in the device's time zone.
    static Today todayAt(std::chrono::system_clock::time_point now);
    void setUpWithYearStart(unsigned yearStart, unsigned end, const Today& today);

private:
    unsigned m_yearStart = 0;
    unsigned m_yearEnd = 0;
    std::string m_era;
    std::string m_year;
    std::string m_month;
    std::string m_day;
    std::string m_weekday;
    std::vector<std::string> m_weekdays;
};
