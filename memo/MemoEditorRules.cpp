#include "memo/MemoEditorRules.h"

#include "engine/QKGlobalDateHelpers.h"

#include <algorithm>

namespace MemoEditorRules {

namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kHour = 3600;

// Wall-clock seconds of a day and time counted from 1970-01-01 00:00, free of the time zone.
std::int64_t wallSeconds(qk::CivilDate day, int hour, int minute)
{
    return static_cast<std::int64_t>(day.days().time_since_epoch().count()) * kDay + hour * kHour + minute * 60;
}

bool between(std::int64_t value, std::int64_t low, std::int64_t high)
{
    return value >= low && value <= high;
}

} // namespace

qk::Date storedStart(const BmemoRow& row)
{
    // A `time` between -999 and 999 milliseconds is no time at all.
    return qk::Date(static_cast<double>(row.startOrCreateSecond()));
}

qk::Date storedEnd(const BmemoRow& row)
{
    return row.lastTimeSet != 0 ? qk::Date(static_cast<double>(row.lastTimeSet)) : storedStart(row);
}

std::optional<qk::Date> importedEventStart(const BmemoRow& row)
{
    if (!row.start.isValid())
        return std::nullopt;
    int hour = std::clamp(row.hour, 0, 23);
    int minute = std::clamp(row.minute, 0, 59);
    return QKGlobal::localDate(row.start.year, row.start.month, row.start.day, hour, minute, 0);
}

ReminderOffset reminderRowOf(const BmemoRow& row)
{
    if (row.hour == -1)
        return ReminderOffset::None;
    std::int64_t d = wallSeconds(row.start, row.hour, row.minute) - wallSeconds(row.reminder, row.rhour, row.rminute);
    std::int64_t v = d % kDay;
    std::int64_t w = v % kHour;
    struct Band {
        const std::int64_t* value;
        std::int64_t low, high;
        ReminderOffset row;
    };
    const Band bands[] = {
        { &w, 60, 119, ReminderOffset::Minute1 },
        { &w, 180, 239, ReminderOffset::Minutes3 },
        { &w, 300, 359, ReminderOffset::Minutes5 },
        { &w, 600, 659, ReminderOffset::Minutes10 },
        { &w, 1200, 1259, ReminderOffset::Minutes20 },
        { &w, 1800, 1859, ReminderOffset::Minutes30 },
        { &v, 3600, 7199, ReminderOffset::Hour1 },
        { &v, 7200, 10799, ReminderOffset::Hours2 },
        { &d, 86400, 172799, ReminderOffset::Day1 },
        { &d, 172800, 259199, ReminderOffset::Days2 },
        { &d, 259200, 345599, ReminderOffset::Days3 },
    };
    for (const auto& band : bands) {
        if (between(*band.value, band.low, band.high))
            return band.row;
    }
    return ReminderOffset::AtStart;
}

qk::Date endAfterRule(MemoCycle rule, qk::Date start, qk::Date end)
{
    return rule == MemoCycle::Daily ? end : start;
}

bool isEmptyMemo(const std::string& title, const std::string& content, std::size_t pictures, std::size_t records)
{
    return title.empty() && content.empty() && pictures == 0 && records == 0;
}

std::string categoryName(std::string handedOver)
{
    // The break is meant to sit after the first character; removing breaks wherever they are
    // never takes a letter of the name with it.
    std::erase(handedOver, '\n');
    return handedOver;
}

} // namespace MemoEditorRules
