/*
 * Turns what was entered for a memo into a complete bmemo row, stores or deletes that row through
 * BmemoStore, and rebuilds the reminder text from a stored row. On saving, the reminder text is
 * reduced to a number of lead days, from which derive computes the reminder date; on reading, the
 * distance between the two stored dates gives the lead word back. Both directions index kLeadWords
 * by day count, so its order must match the days. Photo files are removed only after the database
 * call has succeeded.
 */
#include "userdata/YearlyRecord.h"

#include "engine/QKGlobalDateHelpers.h"
#include "engine/QKGlobalDateText.h"
#include "engine/QKGlobalFiles.h"
#include "engine/QKGlobalLunar.h"
#include "platform/foundation/Log.h"

#include <cmath>
#include <cstdlib>

namespace YearlyRecord {

namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::string_view kCategory = "随记";

// The local midnight of a decoded solar date; empty when it names no day.
std::optional<qk::Date> midnightOf(qk::CivilDate date)
{
    if (!date.isValid())
        return std::nullopt;
    return qk::dateFrom(date);
}

LunarDay lunarOf(qk::CivilDate date)
{
    auto lunar = QKGlobal::GetNLDate(date.year, date.month, date.day);
    if (!lunar)
        return {};
    return { lunar->year, lunar->month, lunar->day };
}

// Floors instead of truncating, so times before 1970 round down too: -0.5 becomes -1, not 0.
std::int64_t wholeSeconds(qk::Date date)
{
    return static_cast<std::int64_t>(std::floor(date.timeIntervalSince1970()));
}

} // namespace

// The index of the matching word is the number of days. Entry 0 is not tried, because text
// matching no word yields 0 anyway; the lowest matching index wins.
int leadDaysOfText(std::string_view reminderText)
{
    for (std::size_t days = 1; days < kLeadWords.size(); ++days) {
        if (reminderText.starts_with(kLeadWords[days]))
            return int(days);
    }
    return 0;
}

// The range is checked while the value is still signed; a negative count cast to size_t would
// become a huge index.
std::string leadWord(long days)
{
    if (days < 0 || days >= long(kLeadWords.size()))
        return {};
    return std::string(kLeadWords[std::size_t(days)]);
}

std::string leadWordOfText(std::string_view reminderText)
{
    constexpr std::string_view kDayBlank = "天 ";
    auto end = reminderText.find(kDayBlank);
    if (end == std::string_view::npos)
        return {};
    // Keeps the day character and drops only the one-byte blank: "提前3天 08:00" gives "提前3天".
    return std::string(reminderText.substr(0, end + kDayBlank.size() - 1));
}

int getDayOfWeek(int weekday)
{
    // The qualifier is needed: unqualified, the call would find this function itself and recurse
    // without end.
    int firstWeekIndex = QKGlobal::getDayOfWeek(weekday);
    qk::NSLog("firstWeekIndex=" + std::to_string(firstWeekIndex));
    return firstWeekIndex;
}

// The sign is dropped, so the order of the arguments does not matter; part days are cut off,
// 180000 seconds giving 2.
long dateTuiSuan(qk::Date a, qk::Date b)
{
    auto seconds = static_cast<long long>(a.timeIntervalSinceDate(b));
    return long(std::llabs(seconds / kDay));
}

// The two days supply only the lead word, while the clock time comes from startDate. A distance
// beyond kLeadWords gives empty text.
std::string getTiQianString(qk::Date startDay, qk::Date reminderDay, qk::Date startDate)
{
    auto lead = leadWord(dateTuiSuan(startDay, reminderDay));
    if (lead.empty())
        return {};
    return lead + " " + QKGlobal::FormatChineseTimeText(QKGlobal::getHour(startDate), QKGlobal::getMinute(startDate));
}

std::optional<qk::Date> startDayOfRow(const BmemoRow& row)
{
    return midnightOf(row.start);
}

std::optional<qk::Date> reminderDayOfRow(const BmemoRow& row)
{
    return midnightOf(row.reminder);
}

std::string reminderTextOfRow(const BmemoRow& row, qk::Date startDate)
{
    auto startDay = startDayOfRow(row);
    auto reminderDay = reminderDayOfRow(row);
    if (!startDay || !reminderDay)
        return {};
    return getTiQianString(*startDay, *reminderDay, startDate);
}

BmemoRow derive(const Input& input)
{
    BmemoRow row;
    row.createSecond = input.createSecond;
    row.memoType = input.kind;
    row.title = input.title;
    row.content = input.content;
    row.file = std::string(kCategory);
    row.phoneNum = input.kind == MemoType::OwnFestival ? qk::UsersText() : input.phone;
    row.icon = input.kind == MemoType::Birthday ? input.icon : std::string();

    // The start is kept to its minute; the reminder lies whole days of seconds before it.
    auto s = qk::components(input.start);
    qk::Date start = qk::dateFrom(s.year, s.month, s.day, s.hour, s.minute);
    row.startSecond = wholeSeconds(start);
    // With three lead days, a start on 10 March 09:30:45 is first cut to 09:30:00, then moved back
    // 259200 seconds to 7 March.
    auto r = qk::components(start.dateByAddingTimeInterval(-double(leadDaysOfText(input.reminderText) * kDay)));

    row.start = s.civilDate();
    row.reminder = r.civilDate();
    row.lunarStart = lunarOf(row.start);
    row.lunarReminder = lunarOf(row.reminder);
    // The reminder takes the start's clock time, not r's, so a clock change between the two days
    // does not alter it.
    row.hour = row.rhour = s.hour;
    row.minute = row.rminute = s.minute;
    row.weekOfMonth = QKGlobal::getWeekNum(s.year, s.month, s.day);
    row.dayOfWeek = getDayOfWeek(QKGlobal::getWeekday(s.year, s.month, s.day));
    row.rdayOfWeek = getDayOfWeek(QKGlobal::getWeekday(r.year, r.month, r.day));
    row.cycle = input.cycle;
    row.remindType = 1;
    row.country = 0;
    row.modifySecond = wholeSeconds(input.savedAt);
    row.lastTimeSet = 0;
    return row;
}

BmemoStore::Result save(const Input& input, Save mode)
{
    auto row = derive(input);
    auto result = mode == Save::New ? BmemoStore::insert(row) : BmemoStore::updateRecord(row);
    bool inserted = mode == Save::New;
    // Returning here leaves the photo in place, since the stored row may still name it.
    if (!result.saved()) {
        qk::logError(std::string(inserted ? "插入数据失败" : "更新数据失败") + ": " + result.reason);
        return result;
    }
    qk::NSLog(inserted ? "插入数据成功" : "更新数据成功");
    // Only a birthday keeps a photo; the file goes once the row no longer names it.
    if (input.kind != MemoType::Birthday && !input.icon.empty())
        QKGlobal::RemoveRurEdurImage(input.icon);
    return result;
}

BmemoStore::Result remove(std::int64_t createSecond, const std::string& icon)
{
    auto result = BmemoStore::remove(createSecond);
    if (!result.saved()) {
        qk::logError("删除数据失败: " + result.reason);
        return result;
    }
    qk::NSLog("删除数据成功");
    if (!icon.empty())
        QKGlobal::RemoveRurEdurImage(icon);
    return result;
}

std::optional<QKGlobal::Row> find(std::int64_t createSecond)
{
    return BmemoStore::findRow(createSecond);
}

// The column is divided by 1000 to compare in seconds, so 1700000000123 matches 1700000000. The
// title separates entries sharing a second; if several still match, the first one returned is
// used.
std::optional<QKGlobal::Row> findSystem(std::int64_t createSecond, const std::string& title)
{
    auto rows
        = QKGlobal::SelectVireCalendarBySql("select * from systemBmemo where createtime/1000 = ?1 and title = ?2;",
            BmemoColumn::Count, { QKGlobal::SqlValue(createSecond), QKGlobal::SqlValue(title) });
    if (rows.empty())
        return std::nullopt;
    return std::move(rows.front());
}

} // namespace YearlyRecord
