#include "userdata/RestoredMemoRows.h"

#include "engine/CalendarYears.h"
#include "engine/QKGlobalLunar.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dates.h"

#include <cmath>
#include <limits>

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

// The components of a second of `row`'s unit, when local time can take it apart and the calendar
// shows its year.
std::optional<qk::DateComponents> shownSecond(std::int64_t second)
{
    if (second < kFirstSecond || second > kLastSecond)
        return std::nullopt;
    auto fields = qk::components(qk::Date(static_cast<double>(second)));
    if (!fields.civilDate().isValid() || !calendarShows(fields.civilDate()))
        return std::nullopt;
    return fields;
}

// The start `time` gives, as readers take it.
struct Start {
    qk::DateComponents at;
    // `time` holds that start as the program writes it: a whole second of its unit. Otherwise the
    // readers took the start from createtime (no whole second) or cut the fraction off, and `time`
    // is written again.
    bool exact = true;
};

std::optional<Start> startOf(const Numbers& row)
{
    if (!row[C::time])
        return std::nullopt;
    std::int64_t unit = unitOf(row);
    std::int64_t second = *row[C::time] / unit;
    bool exact = *row[C::time] % unit == 0;
    // Readers take the start from createtime when `time` holds no whole second.
    if (second == 0) {
        if (!row[C::createtime] || *row[C::createtime] / unit == 0)
            return std::nullopt;
        second = *row[C::createtime] / unit;
        exact = false;
    }
    auto fields = shownSecond(second);
    if (!fields)
        return std::nullopt;
    return Start { *fields, exact };
}

// When the memo was made, in the calendar's years; a createtime of no whole second is none.
std::optional<qk::DateComponents> createdOf(const Numbers& row)
{
    if (!row[C::createtime] || *row[C::createtime] / unitOf(row) == 0)
        return std::nullopt;
    return shownSecond(*row[C::createtime] / unitOf(row));
}

// The repeat rules of the memo book: the nth weekday of a month (7) belongs to the festival rows.
bool bookRule(const std::optional<std::int64_t>& cycle)
{
    return cycle && *cycle >= int(MemoCycle::Once) && *cycle <= int(MemoCycle::EveryNWeeks)
        && *cycle != int(MemoCycle::NthWeekday);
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
    bool clockHeld = between(row[C::hour], 0, 23) && between(row[C::minute], 0, 59);
    fillEmpty(C::remind_type, clockHeld ? 1 : 0);
    // Regions belong to the festival rows; a memo of the user's carrying one shows on no page.
    if (row[C::country] != 0) {
        row[C::country] = 0;
        outcome.unregioned = true;
    }
    // A rule the book does not know repeats nowhere, or on the festivals' own terms: once, as the
    // editor would show it.
    if (!bookRule(row[C::cycle])) {
        row[C::cycle] = int(MemoCycle::Once);
        outcome.outOfRange = true;
    }
    // A reminder is on (1) or off (0); any other number showed the bell, or not, by chance.
    if (!between(row[C::remind_type], 0, 1)) {
        row[C::remind_type] = clockHeld ? 1 : 0;
        outcome.outOfRange = true;
    }
    bool everyN
        = row[C::cycle] == std::int64_t(MemoCycle::EveryNDays) || row[C::cycle] == std::int64_t(MemoCycle::EveryNWeeks);
    fill(C::interval, everyN ? 1 : 0);
    // Every N days or weeks needs an N of 1 or more; the other rules keep 0 (or nothing) there.
    if (everyN && !between(row[C::interval], 1, std::numeric_limits<std::int64_t>::max())) {
        if (row[C::interval])
            outcome.outOfRange = true;
        else
            outcome.filled = true;
        row[C::interval] = 1;
    } else if (!everyN && row[C::interval] && *row[C::interval] < 0) {
        row[C::interval] = 0;
        outcome.outOfRange = true;
    }

    const Numbers held = row;
    auto start = startOf(row);
    auto date = dateOf(row, C::syear, C::smonth, C::sdate);
    auto created = createdOf(row);
    bool dateSet = !date;
    if (!date && !start) {
        // Neither is a day the calendar shows, but the title and the text are the user's words:
        // the memo is kept on the day it was made, or on the restore's day.
        date = created ? created->civilDate() : qk::components(qk::Date(qk::now())).civilDate();
        outcome.placed = true;
        setDate(row, C::syear, C::smonth, C::sdate, *date);
    } else if (!date) {
        date = start->at.civilDate();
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
    bool disagree = start && start->at.civilDate() != *date;
    if (!start || disagree || !start->exact) {
        // The start at its reminder's clock time, else at the time of day `time` gave (or the
        // creation the readers took for it), else at the day's beginning.
        const qk::DateComponents* shown = start ? &start->at : created && outcome.placed ? &*created : nullptr;
        int hour = clock ? int(*row[C::hour]) : shown ? shown->hour : 0;
        int minute = clock ? int(*row[C::minute]) : shown ? shown->minute : 0;
        auto at = qk::dateFrom(date->year, date->month, date->day, hour, minute);
        row[C::time] = static_cast<std::int64_t>(std::floor(at.timeIntervalSince1970())) * unitOf(row);
        if (disagree)
            outcome.moved = true;
        else if (held[C::time] && !outcome.placed)
            outcome.mended = true;
        start = Start { qk::components(at), true };
    }
    bool reminds = row[C::remind_type] && *row[C::remind_type] > 0;
    fill(C::hour, reminds ? start->at.hour : -1);
    fill(C::minute, reminds ? start->at.minute : -1);
    fill(C::rhour, row[C::hour]);
    fill(C::rminute, row[C::minute]);
    // A clock time of a day: the start's, and the reminder's, for a memo that reminds; the -1 that
    // marks none for one that does not, in place of any other number. An empty one (a column added
    // after the memo) is filled as a new memo's.
    auto dayClock = [&](int column, std::int64_t last, std::int64_t reminding) {
        if (reminds ? between(row[column], 0, last) : between(row[column], 0, last) || row[column] == -1)
            return;
        (row[column] ? outcome.outOfRange : outcome.filled) = true;
        row[column] = reminds ? reminding : -1;
    };
    dayClock(C::hour, 23, start->at.hour);
    dayClock(C::minute, 59, start->at.minute);
    dayClock(C::rhour, 23, *row[C::hour]);
    dayClock(C::rminute, 59, *row[C::minute]);
    if (dateSet || lacks(C::nyear) || lacks(C::nmonth) || lacks(C::ndate) || !lunarUsable(row, C::nmonth, C::ndate)) {
        if (heldWhole(held, missing, { C::nmonth, C::ndate }) && !lunarUsable(row, C::nmonth, C::ndate))
            outcome.mended = true;
        setLunar(row, C::nyear, C::nmonth, C::ndate, *date);
    }
    // What the date gives: set without a word where the date was set or the column is new or
    // empty, counted where it held another number (a weekly memo went by it on other days).
    auto derived = [&](int column, std::int64_t value, bool quietly) {
        if (row[column] == value)
            return;
        if (!quietly && row[column])
            outcome.outOfRange = true;
        row[column] = value;
    };
    derived(C::week_of_month, (date->day - 1) / 7 + 1, dateSet || lacks(C::week_of_month));
    derived(C::day_of_week, qk::weekdaySundayFirst(*date), dateSet || lacks(C::day_of_week));
    // An end before 1970 ended the memo before it began: 0 is the memo without an end.
    if (row[C::lastTimeSet] && *row[C::lastTimeSet] < 0) {
        row[C::lastTimeSet] = 0;
        outcome.outOfRange = true;
    }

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
        derived(C::rday_of_week, qk::weekdaySundayFirst(*reminder), reminderSet || lacks(C::rday_of_week));
    return outcome;
}

} // namespace RestoredMemoRows
