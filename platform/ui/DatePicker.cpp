#include "platform/ui/DatePicker.h"

#include "platform/foundation/Clock.h"
#include "platform/ui/PickerView.h"

#include <algorithm>
#include <chrono>

namespace qk {

namespace {

const char* const kWeekdays[] = { "周日", "周一", "周二", "周三", "周四", "周五", "周六" };
constexpr int defaultFirstYear = 1900;
constexpr int defaultLastYear = 2100;
constexpr long long defaultDaySpan = 3650; // days either side of the date without limits

long long dayNumber(CivilDate day)
{
    return day.days().time_since_epoch().count();
}

std::string twoDigits(int value)
{
    return (value < 10 ? "0" : "") + std::to_string(value);
}

} // namespace

// The picker's data source and delegate: columns by mode.
class DatePicker::Wheels : public PickerViewDataSource, public PickerViewDelegate {
public:
    explicit Wheels(DatePicker& owner)
        : m_owner(owner)
    {
    }

    enum class Column { Year, Month, Day, Days, Hour, Minute };

    std::vector<Column> columns() const
    {
        switch (m_owner.m_mode) {
        case DatePickerMode::Date:
            return { Column::Year, Column::Month, Column::Day };
        case DatePickerMode::TimeOfDay:
            return { Column::Hour, Column::Minute };
        case DatePickerMode::DateAndTime:
            return { Column::Days, Column::Hour, Column::Minute };
        }
        return {};
    }

    int numberOfComponentsInPickerView(PickerView&) override { return int(columns().size()); }
    int numberOfRowsInComponent(PickerView& picker, int component) override
    {
        switch (columns()[std::size_t(component)]) {
        case Column::Year:
            return m_owner.lastYear() - m_owner.firstYear() + 1;
        case Column::Month:
            return 12;
        case Column::Day: {
            int year = m_owner.firstYear() + std::max(0, picker.selectedRowInComponent(0));
            int month = 1 + std::max(0, picker.selectedRowInComponent(1));
            return daysInMonth(year, month);
        }
        case Column::Days:
            return int(dayNumber(m_owner.lastDay()) - dayNumber(m_owner.firstDay()) + 1);
        case Column::Hour:
            return 24;
        case Column::Minute:
            return (59 / m_owner.m_minuteInterval) + 1;
        }
        return 0;
    }
    double widthForComponent(PickerView&, int component) override
    {
        switch (columns()[std::size_t(component)]) {
        case Column::Year:
            return 100;
        case Column::Days:
            return 150;
        default:
            return 60;
        }
    }
    Text titleForRow(PickerView&, int row, int component) override
    {
        switch (columns()[std::size_t(component)]) {
        case Column::Year:
            return std::to_string(m_owner.firstYear() + row) + "年";
        case Column::Month:
            return std::to_string(row + 1) + "月";
        case Column::Day:
            return std::to_string(row + 1) + "日";
        case Column::Days: {
            CivilDate today = components(Date(qk::now())).civilDate();
            return DatePicker::dayRowTitle(addDays(m_owner.firstDay(), row), today);
        }
        case Column::Hour:
            return std::to_string(row);
        case Column::Minute:
            return twoDigits(row * m_owner.m_minuteInterval);
        }
        return {};
    }
    void didSelectRow(PickerView& picker, int, int component) override
    {
        auto column = columns()[std::size_t(component)];
        if (column == Column::Year || column == Column::Month)
            picker.reloadComponent(2); // the month's length may have changed
        m_owner.userTurned();
    }

private:
    DatePicker& m_owner;
};

DatePicker::DatePicker(const Rect& frame)
    : Control(frame)
    , m_date(qk::now())
    , m_dayWheelCentre(components(m_date).civilDate())
    , m_wheels(std::make_unique<Wheels>(*this))
    , m_picker(std::make_shared<PickerView>(bounds()))
{
    addSubview(m_picker);
    rebuild();
}

DatePicker::~DatePicker()
{
    m_picker->setDataSource(nullptr);
    m_picker->setDelegate(nullptr);
}

std::string DatePicker::dayRowTitle(CivilDate day, CivilDate today)
{
    if (day == today)
        return "今天";
    return std::to_string(day.month) + "月" + std::to_string(day.day) + "日 " + kWeekdays[weekdaySundayFirst(day) - 1];
}

int DatePicker::firstYear() const
{
    return m_minimumDate ? components(*m_minimumDate).year : defaultFirstYear;
}

int DatePicker::lastYear() const
{
    return std::max(firstYear(), m_maximumDate ? components(*m_maximumDate).year : defaultLastYear);
}

CivilDate DatePicker::firstDay() const
{
    return m_minimumDate ? components(*m_minimumDate).civilDate() : addDays(m_dayWheelCentre, -defaultDaySpan);
}

CivilDate DatePicker::lastDay() const
{
    CivilDate last = m_maximumDate ? components(*m_maximumDate).civilDate() : addDays(firstDay(), 2 * defaultDaySpan);
    return std::max(last, firstDay());
}

Date DatePicker::clamped(Date date) const
{
    if (m_minimumDate && date < *m_minimumDate)
        date = *m_minimumDate;
    if (m_maximumDate && date > *m_maximumDate)
        date = *m_maximumDate;
    return date;
}

void DatePicker::setDatePickerMode(DatePickerMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    rebuild();
}

void DatePicker::setDate(Date date, Animated animated)
{
    m_date = clamped(date);
    m_dayWheelCentre = components(m_date).civilDate();
    showDate(animated);
}

void DatePicker::setMinimumDate(std::optional<Date> date)
{
    m_minimumDate = date;
    m_date = clamped(m_date);
    rebuild();
}

void DatePicker::setMaximumDate(std::optional<Date> date)
{
    m_maximumDate = date;
    m_date = clamped(m_date);
    rebuild();
}

void DatePicker::setMinuteInterval(int minutes)
{
    m_minuteInterval = std::clamp(minutes, 1, 30);
    rebuild();
}

void DatePicker::rebuild()
{
    m_picker->setDataSource(m_wheels.get());
    m_picker->setDelegate(m_wheels.get());
    showDate(Animated::No);
}

void DatePicker::showDate(Animated animated)
{
    DateComponents parts = components(m_date);
    int minuteRow = parts.minute / m_minuteInterval;
    switch (m_mode) {
    case DatePickerMode::Date:
        m_picker->selectRow(parts.year - firstYear(), 0, animated);
        m_picker->selectRow(parts.month - 1, 1, animated);
        m_picker->reloadComponent(2);
        m_picker->selectRow(parts.day - 1, 2, animated);
        break;
    case DatePickerMode::TimeOfDay:
        m_picker->selectRow(parts.hour, 0, animated);
        m_picker->selectRow(minuteRow, 1, animated);
        break;
    case DatePickerMode::DateAndTime:
        m_picker->reloadComponent(0);
        m_picker->selectRow(int(dayNumber(parts.civilDate()) - dayNumber(firstDay())), 0, animated);
        m_picker->selectRow(parts.hour, 1, animated);
        m_picker->selectRow(minuteRow, 2, animated);
        break;
    }
}

void DatePicker::userTurned()
{
    DateComponents parts = components(m_date);
    auto row = [&](int component) { return std::max(0, m_picker->selectedRowInComponent(component)); };
    Date picked;
    switch (m_mode) {
    case DatePickerMode::Date: {
        int year = firstYear() + row(0), month = row(1) + 1;
        int day = std::min(row(2) + 1, daysInMonth(year, month));
        picked = dateFrom(year, month, day, parts.hour, parts.minute, parts.second);
        break;
    }
    case DatePickerMode::TimeOfDay:
        picked = dateFrom(parts.year, parts.month, parts.day, row(0), row(1) * m_minuteInterval);
        break;
    case DatePickerMode::DateAndTime: {
        CivilDate day = addDays(firstDay(), row(0));
        picked = dateFrom(day.year, day.month, day.day, row(1), row(2) * m_minuteInterval);
        break;
    }
    }
    Date allowed = clamped(picked);
    m_date = allowed;
    if (allowed != picked) // out of range: the wheels turn back to the nearest date allowed
        showDate(Animated::Yes);
    sendActions(ControlEvent::ValueChanged);
}

void DatePicker::boundsSizeDidChange()
{
    m_picker->setFrame(bounds());
}

std::string DatePicker::dumpDetails() const
{
    DateComponents parts = components(m_date);
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "date=%04d-%02d-%02d %02d:%02d", parts.year, parts.month, parts.day,
        parts.hour, parts.minute);
    return buffer;
}

} // namespace qk
