#pragma once

#include "platform/foundation/Dates.h"
#include "platform/graphics/UsersText.h"
#include "userdata/QKGlobalDatabase.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What kind of record a bmemo row is.
enum class MemoType : int {
    Memo = 0,
    ImportantMemo = 1,
    Birthday = 2,
    Anniversary = 3,
    OwnFestival = 4,
    Festival = 5, // shipped with the database, country ≥ 1
    ImportedEvent = 6, // systemBmemo only
    ImportedBirthday = 7, // systemBmemo only
};

// The repeat rule of a row.
enum class MemoCycle : int {
    Once = 0,
    Daily = 1,
    Weekly = 2,
    Monthly = 3,
    Yearly = 4,
    LunarMonthly = 5,
    LunarYearly = 6,
    NthWeekday = 7, // festival rows only
    EveryNDays = 8,
    EveryNWeeks = 9,
};

// The reminder picker's rows: none, at the start, or a lead before it.
enum class ReminderOffset : int {
    None = 0,
    AtStart = 1,
    Minute1,
    Minutes3,
    Minutes5,
    Minutes10,
    Minutes20,
    Minutes30,
    Hour1,
    Hours2,
    Day1,
    Days2,
    Days3,
};
// Seconds from the reminder to the start; empty for no reminder or a value outside the picker.
std::optional<std::int64_t> reminderLeadSeconds(ReminderOffset offset);

// Positions of the 37 columns of bmemo (and systemBmemo) in a row.
namespace BmemoColumn {
enum : int {
    createtime,
    time,
    memo_type,
    title,
    content,
    icon,
    file,
    pictures,
    records,
    phone_num,
    syear,
    smonth,
    sdate,
    rsyear,
    rsmonth,
    rsdate,
    nyear,
    nmonth,
    ndate,
    rnyear,
    rnmonth,
    rndate,
    hour,
    minute,
    rhour,
    rminute,
    week_of_month,
    day_of_week,
    rday_of_week,
    weeks,
    rweeks,
    interval,
    cycle,
    remind_type,
    country,
    modifytime,
    lastTimeSet,
    Count
};
extern const std::array<std::string_view, Count> names;
// The 37 names in brackets, a comma between each, for a statement's column list.
std::string list();
} // namespace BmemoColumn

// A lunar date as the row keeps it: a leap month carries its month number and no flag.
struct LunarDay {
    int year = 0;
    int month = 0;
    int day = 0;
    friend bool operator==(const LunarDay&, const LunarDay&) = default;
};

// What the memo editor knows about a memo when it saves it; the row's columns follow from it.
struct MemoInput {
    std::int64_t createSecond = 0; // creation time, whole seconds
    qk::Date start;
    qk::Date end; // equal to start for none
    ReminderOffset reminder = ReminderOffset::None;
    MemoCycle cycle = MemoCycle::Once;
    int interval = 0; // N of every N days / weeks
    MemoType memoType = MemoType::Memo;
    qk::UsersText title;
    qk::UsersText content;
    std::string file;
    std::vector<std::string> pictures;
    std::vector<qk::UsersText> records; // the file names of its recordings, which their user named
    qk::Date savedAt;
};

// One row of bmemo (or of systemBmemo, whose times are in seconds and months 1-based) with its
// columns decoded: times in whole seconds, solar dates with 1-based months.
struct BmemoRow {
    enum class Table { Bmemo, SystemBmemo };

    std::int64_t createSecond = 0;
    std::int64_t startSecond = 0; // `time`; 0 for a row that has none
    MemoType memoType = MemoType::Memo;
    qk::UsersText title;
    qk::UsersText content;
    std::string icon;
    std::string file;
    std::vector<std::string> pictures;
    std::vector<qk::UsersText> records; // the file names of its recordings, which their user named
    qk::UsersText phoneNum;
    qk::CivilDate start;
    qk::CivilDate reminder;
    LunarDay lunarStart;
    LunarDay lunarReminder;
    int hour = -1; // -1: no reminder
    int minute = -1;
    int rhour = -1;
    int rminute = -1;
    int weekOfMonth = 0;
    int dayOfWeek = 0; // 1 Sunday … 7 Saturday
    int rdayOfWeek = 0;
    std::optional<int> interval; // NULL for birthdays and anniversaries
    MemoCycle cycle = MemoCycle::Once;
    int remindType = 0;
    int country = 0;
    std::int64_t modifySecond = 0;
    std::int64_t lastTimeSet = 0; // end in seconds, 0 for none

    // The columns of a memo saved with these choices.
    static BmemoRow derive(const MemoInput& input);

    // Reads a row of the gateway; empty unless it has all 37 fields. Numbers that do not read
    // (NULL, text) count as 0, and a number with trailing letters counts by its leading digits.
    static std::optional<BmemoRow> fromColumns(const QKGlobal::Row& row, Table table = Table::Bmemo);
    // The 37 texts as they are stored: times in milliseconds for bmemo, 0-based solar months.
    QKGlobal::Row columns(Table table = Table::Bmemo) const;
    // The same values, ready to bind in column order (weeks, rweeks and an empty interval NULL).
    QKGlobal::SqlParameters parameters() const;

    bool hasReminder() const { return remindType > 0; }
    // The reminder falls on the start.
    bool remindsAtStart() const;
    // The reminder differs from the start in month, day, hour or minute.
    bool remindsAhead() const;
    // The start in seconds; the creation second for a row that keeps no `time`.
    std::int64_t startOrCreateSecond() const { return startSecond != 0 ? startSecond : createSecond; }
    // The start's hour and minute, from `time` when the row keeps no reminder columns.
    int startHour() const;
    int startMinute() const;

    friend bool operator==(const BmemoRow&, const BmemoRow&) = default;
};

// A stored text without the literal "(null)" that a row keeps for none (an imported contact with
// no note or phone, a memo of an old version without content).
qk::UsersText withoutNullMark(const qk::UsersText& stored);

// Names listed in one text, ";" between them; empty names are dropped on reading.
std::vector<std::string> splitNameList(const std::string& text);
std::string joinNameList(const std::vector<std::string>& names);
// The same for the names of recordings, which their users gave.
std::vector<qk::UsersText> splitRecordingList(const std::string& text);
std::string joinNameList(const std::vector<qk::UsersText>& names);
