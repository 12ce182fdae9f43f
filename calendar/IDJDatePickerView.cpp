/*
 * Shows one calendar model as three linked wheel columns and writes the user's picks back into it.
 * The year, month and day lists come from the model and the wheel reads its rows from the lists,
 * so a list has to be refilled before its column is reloaded. A pick arrives in didSelectCell,
 * which updates the model, rebuilds the columns to the right that depend on it and then tells the
 * delegate. Turning a column from here does not come back as a pick.
 */
#include "calendar/IDJDatePickerView.h"

#include "calendar/LunarWheelTitles.h"
#include "engine/IDJCalendarUtil.h"
#include "engine/IDJChineseCalendar.h"
#include "platform/foundation/Strings.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr unsigned kFirstYear = 1931;
constexpr unsigned kLastYear = 2049;

} // namespace

IDJDatePickerView::IDJDatePickerView(const qk::Rect& frame, int type)
    : qk::View(frame)
    , m_type(type)
{
    // The type fixes the model's class once; the static casts to IDJChineseCalendar further down
    // depend on it.
    if (m_type == Gregorian)
        m_cal = IDJCalendar::initWithYearStart(kFirstYear, kLastYear);
    else
        m_cal = IDJChineseCalendar::initWithYearStart(kFirstYear, kLastYear);
    _setYears();
    _setMonthsInYear(modelYear());
    _setDaysInMonth(m_cal->month(), modelYear());

    m_picker = IDJPickerView::initWithFrame(bounds(), true);
    m_picker->setName("picker");
    addSubview(m_picker);
    // Builds the wheel at once through this object's overrides, so the three lists must already be
    // filled. The columns selectIn turns exist only after this call.
    m_picker->setDelegate(this);
    selectIn(m_years, yearKey(), Year);
    selectIn(m_months, m_cal->month(), Month);
    selectIn(m_days, m_cal->day(), Day);
    if (m_delegate)
        m_delegate->notifyNewCalendar(*m_cal);
}

std::shared_ptr<IDJDatePickerView> IDJDatePickerView::initWithFrame(const qk::Rect& frame, int type)
{
    return std::make_shared<IDJDatePickerView>(frame, type);
}

unsigned IDJDatePickerView::modelYear() const
{
    return unsigned(std::strtoul(m_cal->year().c_str(), nullptr, 10));
}

// A lunar year entry reads "era-cycle number-year".
std::string IDJDatePickerView::yearKey() const
{
    if (m_type == Gregorian)
        return m_cal->year();
    auto* lunar = static_cast<IDJChineseCalendar*>(m_cal.get());
    return m_cal->era() + "-" + lunar->jiazi() + "-" + m_cal->year();
}

void IDJDatePickerView::_setYears()
{
    m_years = m_cal->yearsInRange();
}

void IDJDatePickerView::_setMonthsInYear(unsigned year)
{
    m_months = m_cal->monthsInYear(year);
}

void IDJDatePickerView::_setDaysInMonth(const std::string& month, unsigned year)
{
    m_days = m_cal->daysInMonth(month, year);
}

void IDJDatePickerView::selectIn(const std::vector<std::string>& list, const std::string& value, Column column)
{
    int row = LunarWheelTitles::indexOf(list, value);
    if (row >= 0)
        m_picker->selectCell(unsigned(row), column);
}

void IDJDatePickerView::changeMonths()
{
    // The list goes first because reloadScroll asks for the new count at once. The month is
    // settled before changeDays because the day list depends on it; a lunar leap month, for
    // example, may be missing from the new year.
    _setMonthsInYear(modelYear());
    m_picker->reloadScroll(Month);
    if (LunarWheelTitles::indexOf(m_months, m_cal->month()) < 0 && !m_months.empty())
        m_cal->setMonth(m_months.front());
    selectIn(m_months, m_cal->month(), Month);
    changeDays();
}

void IDJDatePickerView::changeDays()
{
    _setDaysInMonth(m_cal->month(), modelYear());
    m_picker->reloadScroll(Day);
    // Day 31 is not found in a 30-day month, so the model goes to the first day, not to the 30th.
    if (LunarWheelTitles::indexOf(m_days, m_cal->day()) < 0 && !m_days.empty())
        m_cal->setDay(m_days.front());
    selectIn(m_days, m_cal->day(), Day);
}

unsigned IDJDatePickerView::numberOfCellsInScroll(unsigned scroll)
{
    switch (scroll) {
    case Year:
        return unsigned(m_years.size());
    case Month:
        return unsigned(m_months.size());
    case Day:
        return unsigned(m_days.size());
    }
    return 0;
}

std::string IDJDatePickerView::textForCell(unsigned cell, unsigned scroll) const
{
    auto* lunar = m_type == Lunar ? static_cast<IDJChineseCalendar*>(m_cal.get()) : nullptr;
    if (scroll == Year && cell < m_years.size()) {
        if (!lunar)
            return m_years[cell];
        auto parts = qk::split(m_years[cell], "-");
        return (parts.size() == 3 ? parts[2] : m_years[cell]) + "年";
    }
    if (scroll == Month && cell < m_months.size()) {
        if (!lunar)
            return m_months[cell] + "月";
        return LunarWheelTitles::month(*lunar, m_months[cell]);
    }
    if (scroll == Day && cell < m_days.size()) {
        if (lunar)
            return LunarWheelTitles::day(*lunar, m_days[cell]);
        int day = std::atoi(m_days[cell].c_str());
        // Uses the model's year and month, so those must be set before the day column is reloaded.
        // An index out of range leaves the name blank.
        int weekday = IDJCalendarUtil::weekDayWithSolarYear(modelYear(), m_cal->month(), unsigned(day));
        const auto& names = m_cal->weekdays();
        std::string name = weekday >= 0 && weekday < int(names.size()) ? names[std::size_t(weekday)] : "";
        return std::to_string(day) + "      " + name;
    }
    return {};
}

void IDJDatePickerView::viewForCell(unsigned cell, unsigned scroll, qk::TableViewCell& reusingCell)
{
    reusingCell.textLabel()->setFont(qk::Font::systemFont(15));
    reusingCell.textLabel()->setTextAlignment(qk::TextAlignment::Center);
    reusingCell.textLabel()->setText(textForCell(cell, scroll));
}

void IDJDatePickerView::didSelectCell(unsigned cell, unsigned scroll)
{
    switch (scroll) {
    case Year: {
        if (cell >= m_years.size())
            return;
        if (m_type == Gregorian) {
            m_cal->setYear(m_years[cell]);
            // The month list stays, but the days are rebuilt even when the month keeps its length,
            // because their weekday names change with the year.
            changeDays();
            break;
        }
        auto parts = qk::split(m_years[cell], "-");
        if (parts.size() != 3)
            return;
        // Has to be compared before setYear overwrites the old value.
        bool changed = parts[2] != m_cal->year();
        m_cal->setEra(parts[0]);
        static_cast<IDJChineseCalendar*>(m_cal.get())->setJiazi(parts[1]);
        m_cal->setYear(parts[2]);
        if (changed)
            changeMonths();
        break;
    }
    case Month:
        if (cell >= m_months.size())
            return;
        if (m_months[cell] != m_cal->month()) {
            m_cal->setMonth(m_months[cell]);
            changeDays();
        }
        break;
    case Day:
        if (cell >= m_days.size())
            return;
        m_cal->setDay(m_days[cell]);
        break;
    default:
        return;
    }
    // Reached after the dependent month and day have been settled. Picking the same item again
    // still notifies; a cell out of range or a year entry without three parts has returned
    // earlier.
    if (m_delegate)
        m_delegate->notifyNewCalendar(*m_cal);
}
