#pragma once

#include "engine/IDJCalendar.h"

// Lunar model of a date picker over the picker lunar engine: year is the lunar year, month a month key
// ("a-N", or "b-N" for the leap month after month N), day the lunar day, era the era number of the
// sexagenary count. Today's date outside the engine's range leaves it at lunar 1901-01-01.
class IDJChineseCalendar : public IDJCalendar {
public:
    static std::shared_ptr<IDJChineseCalendar> initWithYearStart(unsigned yearStart, unsigned end);
    static std::shared_ptr<IDJChineseCalendar> initWithYearStart(
        unsigned yearStart, unsigned end, std::chrono::system_clock::time_point now);

    // "era-cycle number-year" per lunar year, for example "76-38-1901".
    std::vector<std::string> yearsInRange() const override;
    // The year's month keys in sequence: a leap month follows its namesake.
    std::vector<std::string> monthsInYear(unsigned year) const override;
    std::vector<std::string> daysInMonth(const std::string& month, unsigned year) const override;

    // 甲子 to 癸亥, in cycle order.
    const std::vector<std::string>& chineseYears() const { return m_chineseYears; }
    void setChineseYears(std::vector<std::string> names) { m_chineseYears = std::move(names); }
    // 正月 to 腊月.
    const std::vector<std::string>& chineseMonths() const { return m_chineseMonths; }
    void setChineseMonths(std::vector<std::string> names) { m_chineseMonths = std::move(names); }
    // 初一 to 三十.
    const std::vector<std::string>& chineseDays() const { return m_chineseDays; }
    void setChineseDays(std::vector<std::string> names) { m_chineseDays = std::move(names); }

    // Cycle number (1 to 60) of the selected lunar year.
    const std::string& jiazi() const { return m_jiazi; }
    void setJiazi(std::string jiazi) { m_jiazi = std::move(jiazi); }
    const std::string& animal() const { return m_animal; }
    void setAnimal(std::string animal) { m_animal = std::move(animal); }

private:
    void setUpLunarFrom(const Today& today);

    std::vector<std::string> m_chineseYears;
    std::vector<std::string> m_chineseMonths;
    std::vector<std::string> m_chineseDays;
    std::string m_jiazi;
    std::string m_animal;
};
