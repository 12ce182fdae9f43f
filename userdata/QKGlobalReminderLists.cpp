#include "userdata/QKGlobalReminderLists.h"

#include "platform/foundation/Clock.h"
#include "userdata/QKGlobalMemoQueries.h"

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

void rebuildReminderListsWhenStale(qk::CivilDate day)
{
    if (lists().dueDay != day)
        setReminderBmemoArray();
    if (lists().advanceDay != day)
        setReminderTiQianBmemoArray();
}

} // namespace QKGlobal
