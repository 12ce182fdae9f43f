#include "userdata/QKGlobalReminderLists.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Strings.h"
#include "userdata/QKGlobalMemoQueries.h"

#include <algorithm>

namespace QKGlobal {

namespace {

struct Lists {
    std::optional<Rows> due;
    std::optional<Rows> advance;
    // The day each list describes.
    std::optional<qk::CivilDate> dueDay;
    std::optional<qk::CivilDate> advanceDay;
};

Lists& lists()
{
    static Lists held;
    return held;
}

qk::CivilDate today()
{
    return qk::components(qk::Date(qk::now())).civilDate();
}

// The creation second of a row (createtime is in milliseconds; the division truncates as
// SQLite's does).
std::int64_t secondOf(const Row& row)
{
    return qk::intValue(row.empty() ? std::string() : row[0]) / 1000;
}

// The list after the change of the rows of one second: those rows taken out and the ones the
// query finds now put in. The queries' union yields its rows in the order of createtime.
void splice(Rows& list, std::int64_t createSecond, Rows found)
{
    std::erase_if(list, [&](const Row& row) { return secondOf(row) == createSecond; });
    for (auto& row : found) {
        auto at = std::upper_bound(list.begin(), list.end(), row,
            [](const Row& a, const Row& b) { return qk::intValue(a[0]) < qk::intValue(b[0]); });
        list.insert(at, std::move(row));
    }
}

} // namespace

void setReminderBmemoArray()
{
    lists().due.reset();
    qk::CivilDate day = today();
    lists().due = getYiJiRurEdurTiXingZhuanYong(day.year, day.month, day.day);
    lists().dueDay = day;
}

void setReminderTiQianBmemoArray()
{
    lists().advance.reset();
    qk::CivilDate day = today();
    lists().advance = getYiJiRurEdurTiQian(day.year, day.month, day.day);
    lists().advanceDay = day;
}

const std::optional<Rows>& getReminderBmemoArray()
{
    return lists().due;
}

const std::optional<Rows>& getReminderTiQianBmemoArray()
{
    return lists().advance;
}

void followReminderRowChange(std::int64_t createSecond)
{
    qk::CivilDate day = today();
    if (lists().due && lists().dueDay == day)
        splice(*lists().due, createSecond, dueRowsOfSecond(day.year, day.month, day.day, createSecond));
    else
        setReminderBmemoArray();
    if (lists().advance && lists().advanceDay == day)
        splice(*lists().advance, createSecond, advanceRowsOfSecond(day.year, day.month, day.day, createSecond));
    else
        setReminderTiQianBmemoArray();
}

void rebuildReminderListsWhenStale(qk::CivilDate day)
{
    if (lists().dueDay != day)
        setReminderBmemoArray();
    if (lists().advanceDay != day)
        setReminderTiQianBmemoArray();
}

} // namespace QKGlobal
