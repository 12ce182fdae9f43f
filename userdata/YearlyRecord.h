#pragma once

#include "userdata/BmemoRow.h"
#include "userdata/BmemoStore.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Birthdays, anniversaries and own festivals: rows of bmemo that repeat every year by their solar
// or their lunar date and remind on the day or one to three days before, at the record's own time
// of day. The lead is kept only as the distance between the start's date and the reminder's date.
namespace YearlyRecord {

// The reminder texts begin with one of these, indexed by the days of lead.
inline constexpr std::array<std::string_view, 4> kLeadWords { "当天", "提前一天", "提前两天", "提前三天" };

// Days of lead a reminder text names: 1-3 by its leading word, 0 for any other text.
int leadDaysOfText(std::string_view reminderText);
// The lead word of a number of days; empty outside 0-3.
std::string leadWord(long days);
// The lead word of a reminder text: the text up to and including a "天" followed by a blank;
// empty when it has none.
std::string leadWordOfText(std::string_view reminderText);

// A Monday-first weekday (1 Monday … 7 Sunday) in the rows' Sunday-first coding.
int getDayOfWeek(int weekday);
// Whole days between two instants, whatever their order.
long dateTuiSuan(qk::Date a, qk::Date b);

// The lead word and the time text of the time of day of `startDate`: "提前一天 下午9:05". Empty
// when the two days lie further apart than three days.
std::string getTiQianString(qk::Date startDay, qk::Date reminderDay, qk::Date startDate);

// The local midnights of a stored row's start day and reminder day; empty for a row whose solar
// dates name no day.
std::optional<qk::Date> startDayOfRow(const BmemoRow& row);
std::optional<qk::Date> reminderDayOfRow(const BmemoRow& row);
// The stored lead of a row read back at the time of day of `startDate`; empty as above.
std::string reminderTextOfRow(const BmemoRow& row, qk::Date startDate);

// What the record editor holds when it saves.
struct Input {
    std::int64_t createSecond = 0;
    MemoType kind = MemoType::Birthday;
    MemoCycle cycle = MemoCycle::Yearly; // or LunarYearly
    qk::Date start; // its seconds are dropped
    std::string reminderText; // starts with a lead word
    qk::UsersText title;
    qk::UsersText content;
    qk::UsersText phone; // dropped for an own festival
    std::string icon; // kept for a birthday only
    qk::Date savedAt;
};

// The 37 columns of the record.
BmemoRow derive(const Input& input);

enum class Save { New, Edit };
// Inserts the record (`New`) or rewrites the row keyed by its creation second (`Edit`), leaving an
// edited row's pictures, recordings, rweeks and interval as they are. After a change that
// landed, a photo that a kind other than a birthday no longer keeps is deleted.
BmemoStore::Result save(const Input& input, Save mode);
// Deletes the record and, when that landed, its photo.
BmemoStore::Result remove(std::int64_t createSecond, const std::string& icon);

// The record keyed by that second: all 37 columns, empty when there is none.
std::optional<QKGlobal::Row> find(std::int64_t createSecond);
// A contact's birthday copied from the device's calendar, by key and name (shown, never written).
std::optional<QKGlobal::Row> findSystem(std::int64_t createSecond, const std::string& title);

} // namespace YearlyRecord
