#include "userdata/RestoredMemoRows.h"

#include "engine/CalendarYears.h"
#include "engine/QKGlobalLunar.h"
#include "platform/foundation/Dates.h"

#include <cmath>

namespace RestoredMemoRows {

namespace {

namespace C = BmemoColumn;

// Years 1 to 9999: what local time can take apart.
constexpr std::int64_t kFirstSecond = -62135596800;
constexpr std::int64_t kLastSecond = 253402300799;

// A date the mend keeps or sets lies in the years the calendar shows: outside them no page shows
// the memo on its day, and a time of year 1 or 9999 became the dates 1-01-01 and 10000-01-01 in
// local time.
bool calendarShows(const qk::CivilDate& date)
{
    return date.year >= QKGlobal::kFirstCalendarYear && date.year <= QKGlobal::kLastCalendarYear;
}

// Rows of old versions keep their times in seconds until the millisecond fix after the restore;
// it knows them by their createtime, and so does this.
std::int64_t unitOf(const Numbers& row)
{
    auto created = row[C::createtime];
    return created && *created > 10000 && *created < 10000000000 ? 1 : 1000;
}

std::optional<qk::DateComponents> startOf(const Numbers& row)
{
    if (!row[C::time])
        return std::nullopt;
    std::int64_t second = *row[C::time] / unitOf(row);
    // Readers take the start from createtime when `time` holds no whole second.
    if (second == 0 && row[C::createtime])
        second = *row[C::createtime] / unitOf(row);
    if (second < kFirstSecond || second > kLastSecond)
        return std::nullopt;
    auto fields = qk::components(qk::Date(static_cast<double>(second)));
    if (!fields.civilDate().isValid() || !calendarShows(fields.civilDate()))
        return std::nullopt;
    return fields;
}

// A date of three columns, the month 0-based as bmemo keeps it.
std::optional<qk::CivilDate> dateOf(const Numbers& row, int year, int month, int day)
{
    if (!row[year] || !row[month] || !row[day])
        return std::nullopt;
    // Each column is checked before any arithmetic: the backup's numbers may be any 64-bit value.
    std::int64_t y = *row[year], m0 = *row[month], d = *row[day];
    if (y < QKGlobal::kFirstCalendarYear || y > QKGlobal::kLastCalendarYear || m0 < 0 || m0 > 11 || d < 1
        || d > qk::daysInMonth(int(y), int(m0) + 1))
        return std::nullopt;
    return qk::CivilDate { int(y), int(m0) + 1, int(d) };
}

void setDate(Numbers& row, int year, int month, int day, qk::CivilDate date)
{
    row[year] = date.year;
    row[month] = date.month - 1;
    row[day] = date.day;
}

void setLunar(Numbers& row, int year, int month, int day, qk::CivilDate date)
{
    auto lunar = QKGlobal::GetNLDate(date.year, date.month, date.day);
    row[year] = lunar ? lunar->year : 0;
    row[month] = lunar ? lunar->month : 0;
    row[day] = lunar ? lunar->day : 0;
}

// A lunar date as the editor stores it: 0 where the calendar has none.
bool lunarUsable(const Numbers& row, int month, int day)
{
    return row[month] && row[day] && *row[month] >= 0 && *row[month] <= 12 && *row[day] >= 0 && *row[day] <= 30;
}

// The backup has all of the columns and some held a value: a date there was, and it was wrong.
// Empty ones are filled without a word, as are the columns the backup lacks.
bool heldWhole(const Numbers& row, const Missing& missing, std::initializer_list<int> columns)
{
    bool held = false;
    for (int column : columns) {
        if (missing[std::size_t(column)])
            return false;
        held = held || row[std::size_t(column)];
    }
    return held;
}

bool between(const std::optional<std::int64_t>& value, std::int64_t low, std::int64_t high)
{
    return value && *value >= low && *value <= high;
}

} // namespace

Outcome mend(Numbers& row, const Missing& missing, const ShippedFestival& shipped)
{
    auto lacks = [&](int column) { return missing[std::size_t(column)]; };
    auto fill = [&](int column, std::optional<std::int64_t> value) {
        if (lacks(column))
            row[column] = value;
    };
    Outcome outcome;
    // A column the backup has but left empty (NULL, or a blank the copy read as NULL): what an
    // older version's ALTER TABLE ... ADD COLUMN leaves in the rows it held before.
    auto fillEmpty = [&](int column, std::int64_t value) {
        if (lacks(column) || row[column])
            return;
        row[column] = value;
        outcome.filled = true;
    };
    const Numbers* ours = shipped && row[C::createtime] ? shipped(*row[C::createtime]) : nullptr;
    // A row of the program's festival book that lost its type is that row; the user's memos never
    // take a createtime that small.
    if (!row[C::memo_type] && !lacks(C::memo_type) && ours)
        row[C::memo_type] = (*ours)[C::memo_type];
    if (row[C::memo_type] == std::int64_t(MemoType::Festival)) {
        for (int column = 0; column < C::Count && ours; ++column) {
            if (lacks(column) || (column == C::country && !row[column]))
                row[column] = (*ours)[std::size_t(column)];
        }
        return outcome;
    }
    fill(C::memo_type, 0);
    fillEmpty(C::memo_type, int(MemoType::Memo));
    // Types 6 and 7 belong to the imported calendar's table, others to no version at all: every
    // page looks past them. As an ordinary memo the row shows, and the user can make it another.
    if (!between(row[C::memo_type], 0, int(MemoType::OwnFestival))) {
        row[C::memo_type] = int(MemoType::Memo);
        outcome.retyped = true;
    }
    fill(C::cycle, 0);
    fill(C::remind_type, 0);
    fill(C::country, 0);
    fillEmpty(C::cycle, int(MemoCycle::Once));
    fillEmpty(C::country, 0);
    // A reminder's clock time is there, or the -1 that marks none.
    fillEmpty(C::remind_type, between(row[C::hour], 0, 23) ? 1 : 0);
    // Regions belong to the festival rows; a memo of the user's carrying one shows on no page.
    if (row[C::country] != 0) {
        row[C::country] = 0;
        outcome.unregioned = true;
    }
    bool everyN
        = row[C::cycle] == std::int64_t(MemoCycle::EveryNDays) || row[C::cycle] == std::int64_t(MemoCycle::EveryNWeeks);
    fill(C::interval, everyN ? 1 : 0);

    const Numbers held = row;
    auto start = startOf(row);
    auto date = dateOf(row, C::syear, C::smonth, C::sdate);
    if (!date && !start) {
        outcome.leftOut = true;
        return outcome;
    }
    bool dateSet = !date;
    if (!date) {
        date = start->civilDate();
        if (heldWhole(held, missing, { C::syear, C::smonth, C::sdate }))
            outcome.mended = true;
        setDate(row, C::syear, C::smonth, C::sdate, *date);
    }
    bool clock = between(row[C::hour], 0, 23) && between(row[C::minute], 0, 59);
    // When the two disagree, the date stands: the grid, the day page, the notes' month and every
    // reminder go by the date columns and the clock time beside them, and the reminder's lead is
    // the distance between those and the reminder's columns. The notes' rows and countdown, the
    // search's order and the editor go by `time` alone, so it is the one value to set again,
    // keeping the time of day it showed.
    bool disagree = start && start->civilDate() != *date;
    if (!start || disagree) {
        // The start at its reminder's clock time, else at the time of day `time` gave, else at the
        // day's beginning.
        int hour = clock ? int(*row[C::hour]) : start ? start->hour : 0;
        int minute = clock ? int(*row[C::minute]) : start ? start->minute : 0;
        auto at = qk::dateFrom(date->year, date->month, date->day, hour, minute);
        row[C::time] = static_cast<std::int64_t>(std::floor(at.timeIntervalSince1970())) * unitOf(row);
        if (disagree)
            outcome.moved = true;
        else if (held[C::time])
            outcome.mended = true;
        start = qk::components(at);
    }
    bool reminds = row[C::remind_type] && *row[C::remind_type] > 0;
    fill(C::hour, reminds ? start->hour : -1);
    fill(C::minute, reminds ? start->minute : -1);
    fill(C::rhour, row[C::hour]);
    fill(C::rminute, row[C::minute]);
    if (dateSet || lacks(C::nyear) || lacks(C::nmonth) || lacks(C::ndate) || !lunarUsable(row, C::nmonth, C::ndate)) {
        if (heldWhole(held, missing, { C::nmonth, C::ndate }) && !lunarUsable(row, C::nmonth, C::ndate))
            outcome.mended = true;
        setLunar(row, C::nyear, C::nmonth, C::ndate, *date);
    }
    if (dateSet || lacks(C::week_of_month))
        row[C::week_of_month] = (date->day - 1) / 7 + 1;
    if (dateSet || lacks(C::day_of_week))
        row[C::day_of_week] = qk::weekdaySundayFirst(*date);

    // The reminder's day: a memo without one keeps its empty columns.
    bool reminderEmpty = !row[C::rsyear] && !row[C::rsmonth] && !row[C::rsdate];
    auto reminder = dateOf(row, C::rsyear, C::rsmonth, C::rsdate);
    bool reminderLacking = lacks(C::rsyear) || lacks(C::rsmonth) || lacks(C::rsdate);
    bool reminderSet = false;
    if (!reminder && (reminderLacking || !reminderEmpty)) {
        if (!reminderEmpty && !reminderLacking)
            outcome.mended = true;
        reminder = date;
        reminderSet = true;
        setDate(row, C::rsyear, C::rsmonth, C::rsdate, *reminder);
    }
    bool lunarReminderLacking = lacks(C::rnyear) || lacks(C::rnmonth) || lacks(C::rndate);
    if (reminder && (reminderSet || lunarReminderLacking || !lunarUsable(row, C::rnmonth, C::rndate))) {
        if (!lunarUsable(row, C::rnmonth, C::rndate) && heldWhole(held, missing, { C::rnmonth, C::rndate }))
            outcome.mended = true;
        setLunar(row, C::rnyear, C::rnmonth, C::rndate, *reminder);
    }
    if (reminder)
        fill(C::rday_of_week, qk::weekdaySundayFirst(*reminder));
    return outcome;
}

} // namespace RestoredMemoRows
