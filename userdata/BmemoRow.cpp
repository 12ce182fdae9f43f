/*
 * Turns a memo as the user entered it into a database row and carries rows to and from their
 * column texts. derive works out the stored fields, parameters lists them in column order, columns
 * makes texts of that list, and fromColumns reads such texts back. In memory, times are whole
 * seconds and solar months run from 1; the table other than SystemBmemo stores its start and
 * creation in milliseconds and its solar months from 0, so both directions have to convert alike.
 */
#include "userdata/BmemoRow.h"

#include "engine/QKGlobalLunar.h"
#include "userdata/UserDatabaseTables.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace BmemoColumn {
// Columns are reached by enumerator, so the enumeration and the table must stay in step. The size
// and three names, spread over the list, are checked at compile time to catch a column added or
// moved on one side only.
static_assert(std::size(UserDatabaseTables::kMemoColumns) == Count);
static_assert(UserDatabaseTables::kMemoColumns[createtime].name == "createtime");
static_assert(UserDatabaseTables::kMemoColumns[rday_of_week].name == "rday_of_week");
static_assert(UserDatabaseTables::kMemoColumns[lastTimeSet].name == "lastTimeSet");

const std::array<std::string_view, Count> names = [] {
    std::array<std::string_view, Count> columns;
    for (std::size_t i = 0; i < columns.size(); ++i)
        columns[i] = UserDatabaseTables::kMemoColumns[i].name;
    return columns;
}();

// Gives [createtime],[time] and so on, in the order of the enumerators by which fromColumns reads
// its cells. The brackets quote a name, so one that is also an SQL keyword stays a name.
std::string list()
{
    std::string columns;
    for (auto name : names) {
        if (!columns.empty())
            columns += ',';
        columns += '[';
        columns += name;
        columns += ']';
    }
    return columns;
}
} // namespace BmemoColumn

// The offset counts from 1: 1 means a lead of 0, a reminder at the start itself, 2 means 60
// seconds and 12 means 259200, three days. Numbers outside 1 to 12 give no value, which derive
// takes as no reminder; that must not be confused with a lead of 0.
std::optional<std::int64_t> reminderLeadSeconds(ReminderOffset offset)
{
    static constexpr std::int64_t kLeads[] = { 0, 60, 180, 300, 600, 1200, 1800, 3600, 7200, 86400, 172800, 259200 };
    int index = static_cast<int>(offset) - 1;
    if (index < 0 || index >= static_cast<int>(std::size(kLeads)))
        return std::nullopt;
    return kLeads[index];
}

namespace {

// Stored times are 64-bit everywhere: a start after 2038 does not fit 32 bits.
std::int64_t number(const std::string& text)
{
    std::int64_t value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars does not skip leading spaces itself.
    while (begin != end && *begin == ' ')
        ++begin;
    auto [rest, error] = std::from_chars(begin, end, value);
    // What follows the digits is not looked at, so a time text such as 510508800000l reads as
    // 510508800000.
    if (error == std::errc()) {
        // A real such as "9.0" is read by its whole part; nothing else is expected after digits.
        return value;
    }
    // Reached when the text does not begin with a whole number, as .5, or the number does not fit
    // 64 bits.
    double real = 0;
    auto [realRest, realError] = std::from_chars(begin, end, real);
    // from_chars also reads inf and nan, which have no integer value to convert to.
    if (realError == std::errc() && std::isfinite(real))
        return static_cast<std::int64_t>(real);
    // An empty cell or plain words count as 0, so a caller that must tell empty from zero has to
    // check the text first.
    return 0;
}

// For calendar fields and codes; times in seconds go through number, as an int could cut them.
int small(const std::string& text)
{
    return static_cast<int>(number(text));
}

qk::DateComponents localFields(std::int64_t second)
{
    return qk::components(qk::Date(static_cast<double>(second)));
}

// A date without a lunar day gives an empty LunarDay, so two such dates compare as equal in
// remindsAtStart.
LunarDay lunarOf(qk::CivilDate date)
{
    auto lunar = QKGlobal::GetNLDate(date.year, date.month, date.day);
    if (!lunar)
        return {};
    return { lunar->year, lunar->month, lunar->day };
}

} // namespace

// Only a text that is exactly this mark becomes empty; one that merely contains it is kept.
qk::UsersText withoutNullMark(const qk::UsersText& stored)
{
    return stored == "(null)" ? qk::UsersText() : stored;
}

// Empty parts are dropped, so "a;;b;" gives a and b, and an empty text gives no names.
std::vector<std::string> splitNameList(const std::string& text)
{
    std::vector<std::string> names;
    std::size_t from = 0;
    while (from <= text.size()) {
        std::size_t semicolon = text.find(';', from);
        std::size_t to = semicolon == std::string::npos ? text.size() : semicolon;
        if (to > from)
            names.push_back(text.substr(from, to - from));
        if (semicolon == std::string::npos)
            break;
        from = semicolon + 1;
    }
    return names;
}

// The reverse of splitNameList for names without a semicolon; a name containing one would come
// back as two.
std::string joinNameList(const std::vector<std::string>& names)
{
    std::string text;
    for (const auto& name : names) {
        if (name.empty())
            continue;
        // Empty names were skipped above, so an empty text here means that no name has been
        // written yet.
        if (!text.empty())
            text += ';';
        text += name;
    }
    return text;
}

std::vector<qk::UsersText> splitRecordingList(const std::string& text)
{
    auto names = splitNameList(text);
    return { std::make_move_iterator(names.begin()), std::make_move_iterator(names.end()) };
}

std::string joinNameList(const std::vector<qk::UsersText>& names)
{
    std::vector<std::string> stored;
    for (const auto& name : names)
        stored.push_back(name.str());
    return joinNameList(stored);
}

// Works in an order that matters: the start is cut to its minute, the reminder is counted back
// from that, and the cycle is settled before the interval, which depends on it.
BmemoRow BmemoRow::derive(const MemoInput& input)
{
    BmemoRow row;
    row.createSecond = input.createSecond;
    // The start is kept to its minute.
    auto s = localFields(static_cast<std::int64_t>(std::floor(input.start.timeIntervalSince1970())));
    // A start at 09:30:45 is stored as 09:30:00. floor takes times before 1970 to the earlier
    // second too, where a cast would move -0.5 up to 0.
    row.startSecond = static_cast<std::int64_t>(
        std::floor(qk::dateFrom(s.year, s.month, s.day, s.hour, s.minute).timeIntervalSince1970()));
    row.memoType = input.memoType;
    row.title = input.title;
    row.content = input.content;
    row.file = input.file;
    // Joining and splitting again brings the names into the form they will have after a save, so a
    // new row matches the same row read back.
    row.pictures = splitNameList(joinNameList(input.pictures));
    row.records = splitRecordingList(joinNameList(input.records));
    row.start = s.civilDate();
    row.lunarStart = lunarOf(row.start);
    // Counts which occurrence of its weekday the day is, not the calendar row: days 1 to 7 give 1,
    // day 8 gives 2, day 31 gives 5.
    row.weekOfMonth = (s.day - 1) / 7 + 1;
    row.dayOfWeek = qk::weekdaySundayFirst(row.start);

    auto lead = reminderLeadSeconds(input.reminder);
    // The lead may cross into the day, month or year before, so all reminder fields are taken from
    // the shifted second. Without a reminder they repeat the start.
    auto r = lead ? localFields(row.startSecond - *lead) : s;
    row.reminder = r.civilDate();
    row.lunarReminder = lunarOf(row.reminder);
    row.rdayOfWeek = qk::weekdaySundayFirst(row.reminder);
    // Without a lead the hours and minutes keep their initial values, and startHour and
    // startMinute fall back on the stored second when those are negative.
    if (lead) {
        row.hour = s.hour;
        row.minute = s.minute;
        row.rhour = r.hour;
        row.rminute = r.minute;
        row.remindType = 1;
    }

    // A once memo that ends on another day repeats daily until its end.
    row.cycle = input.cycle;
    auto e = localFields(static_cast<std::int64_t>(std::floor(input.end.timeIntervalSince1970())));
    // Dates are compared, not lengths: a memo from 23:30 to 00:30 lasts an hour but becomes Daily.
    if (row.cycle == MemoCycle::Once && e.civilDate() != s.civilDate())
        row.cycle = MemoCycle::Daily;
    bool everyN = row.cycle == MemoCycle::EveryNDays || row.cycle == MemoCycle::EveryNWeeks;
    // An interval of 0 or less is raised to 1, so a repetition always moves forward.
    row.interval = everyN ? std::max(input.interval, 1) : 0;

    auto endSecond = static_cast<std::int64_t>(std::floor(input.end.timeIntervalSince1970()));
    auto startExact = static_cast<std::int64_t>(std::floor(input.start.timeIntervalSince1970()));
    // Compared with the uncut start: with start and end both at 09:30:45, the stored 09:30:00
    // would look like a different end. 0 means that no end was set.
    row.lastTimeSet = endSecond != startExact ? endSecond : 0;
    row.modifySecond = static_cast<std::int64_t>(std::floor(input.savedAt.timeIntervalSince1970()));
    return row;
}

// Expects one cell per column in the order of BmemoColumn and gives no row for any other number of
// cells.
std::optional<BmemoRow> BmemoRow::fromColumns(const QKGlobal::Row& columns, Table table)
{
    namespace C = BmemoColumn;
    if (columns.size() != C::Count)
        return std::nullopt;
    bool seconds = table == Table::SystemBmemo;
    int monthBase = seconds ? 0 : 1;
    BmemoRow row;
    row.createSecond = number(columns[C::createtime]) / (seconds ? 1 : 1000);
    row.startSecond = number(columns[C::time]) / (seconds ? 1 : 1000);
    row.memoType = static_cast<MemoType>(small(columns[C::memo_type]));
    row.title = columns[C::title];
    row.content = columns[C::content];
    row.icon = columns[C::icon];
    row.file = columns[C::file];
    row.pictures = splitNameList(columns[C::pictures]);
    row.records = splitRecordingList(columns[C::records]);
    row.phoneNum = columns[C::phone_num];
    row.start = { small(columns[C::syear]), small(columns[C::smonth]) + monthBase, small(columns[C::sdate]) };
    row.reminder = { small(columns[C::rsyear]), small(columns[C::rsmonth]) + monthBase, small(columns[C::rsdate]) };
    // Lunar months are stored from 1 in both tables, so monthBase is not added.
    row.lunarStart = { small(columns[C::nyear]), small(columns[C::nmonth]), small(columns[C::ndate]) };
    row.lunarReminder = { small(columns[C::rnyear]), small(columns[C::rnmonth]), small(columns[C::rndate]) };
    row.hour = small(columns[C::hour]);
    row.minute = small(columns[C::minute]);
    row.rhour = small(columns[C::rhour]);
    row.rminute = small(columns[C::rminute]);
    row.weekOfMonth = small(columns[C::week_of_month]);
    row.dayOfWeek = small(columns[C::day_of_week]);
    row.rdayOfWeek = small(columns[C::rday_of_week]);
    // number would make 0 of an empty cell; leaving the interval unset lets parameters write null
    // again.
    if (!columns[C::interval].empty())
        row.interval = small(columns[C::interval]);
    row.cycle = static_cast<MemoCycle>(small(columns[C::cycle]));
    row.remindType = small(columns[C::remind_type]);
    row.country = small(columns[C::country]);
    // Unlike createtime and time, these two are in seconds in both tables.
    row.modifySecond = number(columns[C::modifytime]);
    row.lastTimeSet = number(columns[C::lastTimeSet]);
    return row;
}

// Starts from the values of parameters, with null as an empty cell, then replaces the four cells
// that SystemBmemo keeps in other units.
QKGlobal::Row BmemoRow::columns(Table table) const
{
    QKGlobal::Row row;
    row.reserve(BmemoColumn::Count);
    for (const auto& value : parameters()) {
        if (auto integer = std::get_if<std::int64_t>(&value))
            row.push_back(std::to_string(*integer));
        else if (auto text = std::get_if<std::string>(&value))
            row.push_back(*text);
        else
            row.emplace_back();
    }
    if (table == Table::SystemBmemo) {
        row[BmemoColumn::createtime] = std::to_string(createSecond);
        row[BmemoColumn::time] = std::to_string(startSecond);
        row[BmemoColumn::smonth] = std::to_string(start.month);
        row[BmemoColumn::rsmonth] = std::to_string(reminder.month);
    }
    return row;
}

QKGlobal::SqlParameters BmemoRow::parameters() const
{
    using I = std::int64_t;
    // Cards and festivals keep no picture or recording lists.
    bool card = memoType >= MemoType::Birthday && memoType <= MemoType::OwnFestival;
    // For a card an empty list becomes null, for other memos an empty text. The return type is
    // spelled out because the two returns differ in type.
    auto list = [card](const auto& names) -> QKGlobal::SqlValue {
        if (card && names.empty())
            return nullptr;
        return joinNameList(names);
    };
    // The position alone ties a value to its column, so this order must follow BmemoColumn. The
    // two nulls before the interval are written whatever the row holds.
    return {
        I(createSecond) * 1000,
        I(startSecond) * 1000,
        I(memoType),
        title.str(),
        content.str(),
        icon,
        file,
        list(pictures),
        list(records),
        phoneNum.str(),
        I(start.year),
        I(start.month - 1),
        I(start.day),
        I(reminder.year),
        I(reminder.month - 1),
        I(reminder.day),
        I(lunarStart.year),
        I(lunarStart.month),
        I(lunarStart.day),
        I(lunarReminder.year),
        I(lunarReminder.month),
        I(lunarReminder.day),
        I(hour),
        I(minute),
        I(rhour),
        I(rminute),
        I(weekOfMonth),
        I(dayOfWeek),
        I(rdayOfWeek),
        nullptr,
        nullptr,
        interval ? QKGlobal::SqlValue(I(*interval)) : QKGlobal::SqlValue(nullptr),
        I(cycle),
        I(remindType),
        I(country),
        I(modifySecond),
        I(lastTimeSet),
    };
}

// Month and year need no check for derived rows: a lead of at most three days that changes the
// date also changes the day number.
bool BmemoRow::remindsAtStart() const
{
    return start.day == reminder.day && lunarStart.day == lunarReminder.day && hour == rhour && minute == rminute
        && dayOfWeek == rdayOfWeek;
}

// Not the exact opposite of remindsAtStart: a row whose weekdays alone differ gives false for
// both.
bool BmemoRow::remindsAhead() const
{
    return reminder.month != start.month || reminder.day != start.day || hour != rhour || minute != rminute;
}

// Midnight is a real hour 0, so only a negative hour counts as unset and is taken from the stored
// second.
int BmemoRow::startHour() const
{
    if (hour >= 0)
        return hour;
    return localFields(startOrCreateSecond()).hour;
}

int BmemoRow::startMinute() const
{
    if (minute >= 0)
        return minute;
    return localFields(startOrCreateSecond()).minute;
}
