#include "userdata/QKGlobalReminderLists.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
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
    // Raised whenever a list is put in place or follows a change: a read on the worker pool that
    // started before is older than the list, and is dropped.
    std::uint64_t dueVersion = 0;
    std::uint64_t advanceVersion = 0;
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

// Reads the list of today with `query` on the worker pool; the main loop puts it in place unless
// the list changed meanwhile or the day moved on.
void readOnWorkerPool(Rows (*query)(int, int, int), std::optional<Rows> Lists::*list,
    std::optional<qk::CivilDate> Lists::*listDay, std::uint64_t Lists::*version)
{
    qk::CivilDate day = today();
    std::uint64_t started = lists().*version;
    qk::dispatchGlobal(
        qk::Owner(), [query, day] { return query(day.year, day.month, day.day); },
        [list, listDay, version, day, started](Rows rows) {
            if (lists().*version != started || today() != day)
                return;
            lists().*list = std::move(rows);
            lists().*listDay = day;
            ++(lists().*version);
        });
}

} // namespace

void setReminderBmemoArray()
{
    lists().due.reset();
    qk::CivilDate day = today();
    lists().due = getYiJiRurEdurTiXingZhuanYong(day.year, day.month, day.day);
    lists().dueDay = day;
    ++lists().dueVersion;
}

void setReminderTiQianBmemoArray()
{
    lists().advance.reset();
    qk::CivilDate day = today();
    lists().advance = getYiJiRurEdurTiQian(day.year, day.month, day.day);
    lists().advanceDay = day;
    ++lists().advanceVersion;
}

void readReminderBmemoArrayOnWorkerPool()
{
    readOnWorkerPool(&getYiJiRurEdurTiXingZhuanYong, &Lists::due, &Lists::dueDay, &Lists::dueVersion);
}

void readReminderTiQianBmemoArrayOnWorkerPool()
{
    readOnWorkerPool(&getYiJiRurEdurTiQian, &Lists::advance, &Lists::advanceDay, &Lists::advanceVersion);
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
    if (lists().due && lists().dueDay == day) {
        splice(*lists().due, createSecond, dueRowsOfSecond(day.year, day.month, day.day, createSecond));
        ++lists().dueVersion;
    } else {
        setReminderBmemoArray();
    }
    if (lists().advance && lists().advanceDay == day) {
        splice(*lists().advance, createSecond, advanceRowsOfSecond(day.year, day.month, day.day, createSecond));
        ++lists().advanceVersion;
    } else {
        setReminderTiQianBmemoArray();
    }
}

void rebuildReminderListsWhenStale(qk::CivilDate day)
{
    if (lists().dueDay != day)
        setReminderBmemoArray();
    if (lists().advanceDay != day)
        setReminderTiQianBmemoArray();
}

} // namespace QKGlobal
