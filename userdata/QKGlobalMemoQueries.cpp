/*
 * Builds the SQL that finds memo rows for a day, a month or a reminder, and turns a month's memos
 * into marks and day texts. Each repetition rule is one select over bmemo, joined by UNION, and
 * the ?N in those fragments depend on the order in which dayParameters lists its values. The month
 * statement yields candidates only, which the getYiJiRurEdur that takes rows can narrow to one day
 * in memory. For the month marks, memos claim their days first, imported calendar rows fill days
 * still free, and the texts are handed over for change last. The flag that admits imported rows is
 * the one piece of mutable state kept here.
 */
#include "userdata/QKGlobalMemoQueries.h"

#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDateHelpers.h"
#include "engine/QKGlobalLunar.h"
#include "engine/QKGlobalSettings.h"
#include "platform/foundation/Log.h"
#include "userdata/BmemoRow.h"
#include "userdata/MemoMonthMarks.h"
#include "userdata/MemoRules.h"
#include "userdata/UserMemoIndex.h"

#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>

namespace QKGlobal {

using qk::Plist;

namespace {

// Only the value 1 makes readMemoDayMarks read the imported calendar. Atomic, so it can be set on
// one thread while a month is being read on another.
std::atomic<int> g_isSystemCalNum { 0 };

// The values a day statement binds: ?1 year, ?2 0-based month, ?3 day, ?4 the first second of
// the next day, ?5 Sunday-first weekday, ?6 lunar month, ?7 lunar day, ?8 the day as
// year·10000 + 0-based month·100 + day (to compare with the reminder date), ?9 "yyyy-MM-dd".
SqlParameters dayParameters(int year, int month, int day)
{
    // Callers pass a 1-based month. 5 March 2024 binds 2024, 2 and 5 as ?1 to ?3, 20240205 as ?8
    // and "2024-03-05" as ?9.
    qk::CivilDate date { year, month, day };
    auto rules = MemoRules::Day::of(date);
    // Going through addDays carries over month and year ends: for 31 January the bound is the
    // start of 1 February.
    auto next = qk::addDays(date, 1);
    auto nextMidnight
        = static_cast<std::int64_t>(std::floor(qk::dateFrom(next.year, next.month, next.day).timeIntervalSince1970()));
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    using I = std::int64_t;
    // The position in this list is the parameter number, so a new value may only go at the end.
    // The callers that follow one row append theirs as ?10.
    return { I(year), I(month - 1), I(day), nextMidnight, I(rules.weekday), I(rules.lunar.month), I(rules.lunar.day),
        I(year) * 10000 + I(month - 1) * 100 + I(day), std::string(text) };
}

// A select of one rule's rows of the user; the union of them is selected in full as btable. With
// `rows`, a test that finds a few rows by the key, the rule is tested without its index so that
// SQLite looks the rows up by that key.
std::string clause(int cycle, const std::string& condition, const std::string& rows = {})
{
    // The unary plus makes cycle an expression, which SQLite cannot look up in an index; that
    // leaves the key test in `rows` to drive the search.
    if (!rows.empty())
        return "select * from bmemo where " + rows + " and country=0 and +cycle=" + std::to_string(cycle) + " and "
            + condition;
    return "select * from bmemo where country=0 and cycle=" + std::to_string(cycle) + " and " + condition;
}

// The same for a reminder query, of rows that remind only: the union then never holds the many rows
// that match a day but remind of nothing (a daily memo without reminder), which the query's
// outer test would drop again.
std::string reminding(int cycle, const std::string& condition, const std::string& rows = {})
{
    return clause(cycle, "remind_type>0 and " + condition, rows);
}

// UNION also drops identical rows. At least one clause must be non-empty, or the inner select is
// empty and the statement does not compile.
std::string unionOf(std::initializer_list<std::string> clauses)
{
    std::string sql;
    for (const auto& each : clauses) {
        if (!each.empty()) // a rule left out
            sql += (sql.empty() ? "" : " UNION ") + each;
    }
    return "select * from (" + sql + ") as btable";
}

// time is in milliseconds and ?4 in seconds. Comparing with the start of the next day lets a memo
// that begins at any hour of the day count as begun on that day.
constexpr const char* kStarted = "?4>time/1000";
// Whole days from the memo's start date to the day asked for. smonth is stored 0-based, hence the
// +1 for the ISO text; both dates are taken at midnight, so the hour of the memo plays no part.
constexpr const char* kDays = "CAST(julianday(?9)-julianday(printf('%04d-%02d-%02d',syear,smonth+1,sdate)) AS INTEGER)";
// The reminder's fields equal the memo's own, so it rings at the start and not before it.
constexpr const char* kAtStart
    = "sdate=rsdate and ndate=rndate and hour=rhour and minute=rminute and day_of_week=rday_of_week";
// A difference in any one of these is enough: a memo of 5 March 09:00 that reminds on 4 March
// 09:00 differs in the date alone.
constexpr const char* kAhead = "(rsmonth<>smonth or rsdate<>sdate or hour<>rhour or minute<>rminute)";
// Packs the reminder date as ?8 is packed, with the same 0-based month, so that comparing the
// numbers compares the dates: 4 March 2024 gives 20240204, which is not after 20240205.
constexpr const char* kReminderBegun = "rsyear*10000+rsmonth*100+rsdate<=?8";

// With interval 3 and a start on 1 March, 7 March is 6 days on and 6%3=0, so it matches; 8 March
// leaves 1. The kStarted test is needed as well, because days before the start give negative
// multiples whose remainder is also 0.
std::string everyDays()
{
    return std::string("interval>0 and ") + kStarted + " and " + kDays + "%interval=0";
}

// As everyDays with a period of 7*interval days: interval 2 matches 14, 28 and so on days after
// the start, which keeps the weekday of the start date.
std::string everyWeeks()
{
    return std::string("interval>0 and ") + kStarted + " and " + kDays + "%(7*interval)=0";
}

// A once-only memo needs no kStarted, since its full date is compared; the repeating rules need it
// to stay off the days before they begin. No clause looks at a memo's end, a question getDateBool
// answers for a single row.
std::string daySqlOf(MonthQueryRules rules)
{
    std::string lunarMonthly
        = rules == MonthQueryRules::All ? clause(5, std::string("ndate=?7 and ") + kStarted) : std::string();
    return unionOf({
        clause(0, "syear=?1 and smonth=?2 and sdate=?3"),
        clause(1, kStarted),
        clause(2, std::string("day_of_week=?5 and ") + kStarted),
        clause(3, std::string("sdate=?3 and ") + kStarted),
        clause(4, std::string("smonth=?2 and sdate=?3 and ") + kStarted),
        lunarMonthly,
        clause(6, std::string("nmonth=?6 and ndate=?7 and ") + kStarted),
        clause(8, everyDays()),
        clause(9, everyWeeks()),
    });
}

// Both texts are built once, at the first call, and live as long as the program, so the returned
// reference stays valid. The days differ only in their bound values, which lets one compiled
// statement serve them all.
const std::string& daySql(MonthQueryRules rules = MonthQueryRules::All)
{
    static const std::string all = daySqlOf(MonthQueryRules::All);
    static const std::string withoutLunarMonthly = daySqlOf(MonthQueryRules::WithoutLunarMonthly);
    return rules == MonthQueryRules::All ? all : withoutLunarMonthly;
}

// The rows of the creation second ?10, for a reminder query that follows one row.
constexpr const char* kOfSecond = "createtime between ?10*1000-999 and ?10*1000+999 and createtime/1000=?10";

// `rows` narrows every clause to the rows of one key; empty, it searches the whole table. The "1"
// given to atStart for daily memos is a condition that always holds, there being no day to
// compare.
std::string dueSqlOf(const std::string& rows)
{
    auto atStart = [](const std::string& condition) { return condition + " and " + kAtStart + " and " + kStarted; };
    return unionOf({
               reminding(0, std::string("syear=?1 and smonth=?2 and sdate=?3 and ") + kAtStart, rows),
               reminding(1, atStart("1"), rows),
               reminding(2, atStart("day_of_week=?5"), rows),
               reminding(3, atStart("sdate=?3"), rows),
               reminding(4, atStart("smonth=?2 and sdate=?3"), rows),
               reminding(5,
                   std::string("ndate=?7 and rsmonth=smonth and rsdate=sdate and hour=rhour and minute=rminute and ")
                       + kStarted,
                   rows),
               reminding(6, atStart("nmonth=?6 and ndate=?7"), rows),
               // Every-N memos remind at their start, whatever their lead.
               reminding(8, everyDays(), rows),
               reminding(9, everyWeeks(), rows),
           })
        + " where btable.remind_type>0;";
}

// Kept for the life of the program, as no value of a day is written into the text.
const std::string& dueSql()
{
    static const std::string sql = dueSqlOf("");
    return sql;
}

// Tested against the reminder's own date. A daily memo whose lead is whole days keeps its hour
// and minute, so it is told apart by its reminder day as much as by its time.
std::string advanceSqlOf(const std::string& rows)
{
    // Repeating memos match on the reminder's weekday, date or lunar day instead of the memo's
    // own, and only once the first reminder date has come. The once-only clause does without
    // kReminderBegun because it compares the whole reminder date.
    auto ahead = [](const std::string& condition) { return condition + " and " + kAhead + " and " + kReminderBegun; };
    return unionOf({
               reminding(0, std::string("rsyear=?1 and rsmonth=?2 and rsdate=?3 and ") + kAhead, rows),
               reminding(1, ahead("1"), rows),
               reminding(2, ahead("rday_of_week=?5"), rows),
               reminding(3, ahead("rsdate=?3"), rows),
               reminding(4, ahead("rsmonth=?2 and rsdate=?3"), rows),
               reminding(5, ahead("rndate=?7"), rows),
               reminding(6, ahead("rnmonth=?6 and rndate=?7"), rows),
           })
        + " where btable.remind_type>0;";
}

const std::string& advanceSql()
{
    static const std::string sql = advanceSqlOf("");
    return sql;
}

// dayList(3) gives "in(1,2,3)", to be put straight after a column name.
std::string dayList(int count)
{
    std::string list = "in(";
    for (int day = 1; day <= count; ++day)
        list += (day > 1 ? "," : "") + std::to_string(day);
    return list + ")";
}

// The result is the caller's own row, not a copy, so it lives only as long as that row. Null means
// either that the row could not be parsed or that the rule does not fall on the day.
const Row* ifOccurs(const Row& row, MemoCycle rule, int year, int month, int day)
{
    auto parsed = BmemoRow::fromColumns(row);
    if (!parsed || !MemoRules::occursOn(*parsed, rule, MemoRules::Day::of({ year, month, day })))
        return nullptr;
    return &row;
}

// `columns` points into the Rows that were parsed; they must outlive this and must not be resized
// meanwhile.
struct ParsedRow {
    const Row* columns;
    BmemoRow row;
};

// Rows that cannot be parsed are left out, so positions here need not match those of the input.
std::vector<ParsedRow> parsedRows(const Rows& rows)
{
    std::vector<ParsedRow> parsed;
    parsed.reserve(rows.size());
    for (const auto& row : rows) {
        if (auto each = BmemoRow::fromColumns(row))
            parsed.push_back({ &row, std::move(*each) });
    }
    return parsed;
}

// Keeps out cycles outside the known range as well as NthWeekday, which the in-memory day filter
// does not report.
bool hasFilter(MemoCycle cycle)
{
    return cycle != MemoCycle::NthWeekday && cycle >= MemoCycle::Once && cycle <= MemoCycle::EveryNWeeks;
}

// Without an array in the settings the defaults of Shown stand. With one, important titles show
// only if it lists 0, so an empty array hides them; ordinary is only ever switched on here, by a
// 1.
MemoMonthMarks::Shown shownTitles()
{
    MemoMonthMarks::Shown shown;
    Plist setting = GetQKSettingsValue("QKDIARY_RLSHBS");
    if (setting.type() != Plist::Type::Array)
        return shown;
    shown.important = false;
    for (const auto& item : setting.items()) {
        if (item.integer() == 0)
            shown.important = true;
        if (item.integer() == 1)
            shown.ordinary = true;
    }
    return shown;
}

struct MarkKey {
    int year = 0, month = 0, day = 0;
};

// "yyyyMMdd": four digits of the year, two of the month, two of the day.
std::optional<MarkKey> markKey(const std::string& key)
{
    // Characters after the eighth are ignored, so "20240305" and "20240305x" both give 2024, 3, 5.
    // The digit test comes before std::stoi, which would throw on text without digits; month and
    // day are not checked for range.
    if (key.size() < 8)
        return std::nullopt;
    for (std::size_t i = 0; i < 8; ++i) {
        if (key[i] < '0' || key[i] > '9')
            return std::nullopt;
    }
    return MarkKey { std::stoi(key.substr(0, 4)), std::stoi(key.substr(4, 2)), std::stoi(key.substr(6, 2)) };
}

} // namespace

Rows getYiJiRurEdur(int year, int month, int day)
{
    return SelectVireCalendarBySql(daySql(), BmemoColumn::Count, dayParameters(year, month, day));
}

SqlStatement getYiJiRurEdurStatement(int year, int month, int day, MonthQueryRules rules)
{
    // Hands over the text with its values unrun, for a caller that runs or batches it itself.
    return { daySql(rules), dayParameters(year, month, day) };
}

Rows getYiJiRurEdurTiXingZhuanYong(int year, int month, int day)
{
    return SelectVireCalendarBySql(dueSql(), BmemoColumn::Count, dayParameters(year, month, day));
}

Rows getYiJiRurEdurTiQian(int year, int month, int day)
{
    auto parameters = dayParameters(year, month, day);
    // The highest parameter in the text is ?8, so a ninth value would have nothing to bind to.
    parameters.resize(8); // the statement reads no day text
    return SelectVireCalendarBySql(advanceSql(), BmemoColumn::Count, parameters);
}

// The due query for the memos created in one second. createSecond lands at ?10, right after the
// nine values of the day.
Rows dueRowsOfSecond(int year, int month, int day, std::int64_t createSecond)
{
    static const std::string sql = dueSqlOf(kOfSecond);
    auto parameters = dayParameters(year, month, day);
    parameters.push_back(createSecond);
    return SelectVireCalendarBySql(sql, BmemoColumn::Count, parameters);
}

Rows advanceRowsOfSecond(int year, int month, int day, std::int64_t createSecond)
{
    static const std::string sql = advanceSqlOf(kOfSecond);
    auto parameters = dayParameters(year, month, day);
    // ?9 has to keep its place, blank, so that the second still becomes ?10; shortening the list
    // as getYiJiRurEdurTiQian does would shift it.
    parameters.back() = nullptr; // the statement reads no day text
    parameters.push_back(createSecond);
    return SelectVireCalendarBySql(sql, BmemoColumn::Count, parameters);
}

// Built by the same functions as the texts that the two calls above run, so compiling these ahead
// prepares exactly those statements.
std::vector<std::string> rowsOfSecondStatements()
{
    return { dueSqlOf(kOfSecond), advanceSqlOf(kOfSecond) };
}

// Selects what might fall in the month, not what does: daily, weekly, lunar monthly and every-N
// memos come whole, without a start test. Rows must still be checked day by day.
std::string getYiJiRurEdurSql(int year, int month, int, int monthDayCount, MonthQueryRules rules)
{
    std::string p = dayList(monthDayCount);
    int lunarMonth = 1;
    if (auto lunar = GetNLDate(year, month, 1))
        lunarMonth = lunar->month;
    // A solar month runs over more than one lunar month, so the neighbours of the lunar month of
    // the 1st are taken too, wrapping at the year's ends: 1 gives 12,1,2 and 12 gives 11,12,1.
    std::string q = " in (" + std::to_string(lunarMonth == 1 ? 12 : lunarMonth - 1) + "," + std::to_string(lunarMonth)
        + "," + std::to_string(lunarMonth == 12 ? 1 : lunarMonth + 1) + ")";
    std::string y = std::to_string(year);
    std::string m = std::to_string(month - 1);
    std::string lunarMonthly = rules == MonthQueryRules::All
        ? "UNION select  * from bmemo where bmemo.cycle = 5 and bmemo.country=0  "
        : std::string();
    return "select * from( select * from bmemo where bmemo.country=0 and bmemo.cycle=0 and  bmemo.syear=" + y
        + " and bmemo.smonth=" + m + " and bmemo.sdate " + p
        + " UNION select  * from bmemo where bmemo.country=0 and bmemo.cycle=1 UNION select  * from bmemo where  "
          "bmemo.cycle=2 and bmemo.country=0 UNION select * from bmemo where bmemo.sdate "
        + p + " and bmemo.cycle =3 and bmemo.country=0 UNION select * from bmemo where bmemo.smonth=" + m
        + " and bmemo.sdate " + p + " and bmemo.cycle =4 and bmemo.country=0 " + lunarMonthly
        + "UNION select * from bmemo where bmemo.nmonth " + q + " and  bmemo.ndate " + dayList(30)
        + " and bmemo.cycle =6 and bmemo.country=0 UNION select  * from bmemo where bmemo.cycle in(8,9) and "
          "bmemo.country=0)";
}

// Applies the rules in memory to rows already read, without a query. Matching rows are copied out
// in their input order; those that cannot be parsed are dropped.
Rows getYiJiRurEdur(int year, int month, int day, const Rows& ruredurArray)
{
    auto day_ = MemoRules::Day::of({ year, month, day });
    Rows found;
    for (const auto& each : parsedRows(ruredurArray)) {
        if (hasFilter(each.row.cycle) && MemoRules::occursOn(each.row, day_))
            found.push_back(*each.columns);
    }
    return found;
}

const Row* getTodayRurEdur0(const Row& row, int year, int month, int day)
{
    return ifOccurs(row, MemoCycle::Once, year, month, day);
}
const Row* getTodayRurEdur1(const Row& row, int year, int month, int day)
{
    return ifOccurs(row, MemoCycle::Daily, year, month, day);
}
const Row* getTodayRurEdur2(const Row& row, int year, int month, int day)
{
    return ifOccurs(row, MemoCycle::Weekly, year, month, day);
}
const Row* getTodayRurEdur3(const Row& row, int year, int month, int day)
{
    return ifOccurs(row, MemoCycle::Monthly, year, month, day);
}
const Row* getTodayRurEdur4(const Row& row, int year, int month, int day)
{
    return ifOccurs(row, MemoCycle::Yearly, year, month, day);
}
const Row* getTodayRurEdur5(const Row& row, int year, int month, int day)
{
    return ifOccurs(row, MemoCycle::LunarMonthly, year, month, day);
}
const Row* getTodayRurEdur6(const Row& row, int year, int month, int day)
{
    return ifOccurs(row, MemoCycle::LunarYearly, year, month, day);
}
const Row* getTodayRurEdur8(const Row& row, int year, int month, int day)
{
    return ifOccurs(row, MemoCycle::EveryNDays, year, month, day);
}
const Row* getTodayRurEdur9(const Row& row, int year, int month, int day)
{
    return ifOccurs(row, MemoCycle::EveryNWeeks, year, month, day);
}

// A row that cannot be parsed counts as not ended.
bool getDateBool(const Row& row, int year, int month, int day)
{
    auto parsed = BmemoRow::fromColumns(row);
    return !parsed || MemoRules::notAfterEnd(*parsed, { year, month, day });
}

// Either read failing returns an error before `texts` is passed on, so a failed call leaves the
// texts as they were.
qk::Result<std::map<int, int>> readMemoDayMarks(std::vector<std::string>& texts, int year, int month)
{
    qk::NSLogVerbose("进入备忘");
    auto shown = shownTitles();
    qk::NSLogVerbose("备忘开始查询");
    // Only a day's first memo shows: the memos are kept in memory between month turns, and the
    // launch's month is read by itself until they are.
    auto first = UserMemoIndex::firstOfEachDay(year, month);
    qk::NSLogVerbose("备忘查询完成");
    if (first.failed)
        return qk::Error { "the memos of the month could not be read" };

    // Only each day's first entry decides: a memo before the imported calendar's entries.
    int dayCount = getDayCountOfaMonth(month, year);
    // Sized once and never grown, because firstOfDay keeps pointers to its elements. Slot 0 is the
    // 1st of the month, and a null pointer marks a day that is still free.
    std::vector<MemoMonthMarks::Entry> entries(first.days.size());
    std::vector<const MemoMonthMarks::Entry*> firstOfDay(std::size_t(std::max(dayCount, 0)), nullptr);
    qk::NSLogVerbose("备忘循环开始！");
    for (std::size_t day = 0; day < first.days.size() && day < firstOfDay.size(); ++day) {
        if (const BmemoRow* memo = first.days[day]) {
            entries[day] = { static_cast<int>(memo->memoType), memo->title.str(), memo->content.str() };
            firstOfDay[day] = &entries[day];
        }
    }
    qk::NSLogVerbose("备忘循环结束！");

    std::vector<MemoMonthMarks::Entry> imported;
    // The entries' titles are these rows' texts.
    std::array<Rows, 2> importedRows;
    if (isSystemCalNum() == 1) {
        // This table keeps its months 1-based.
        imported.reserve(std::size_t(dayCount) * 2);
        std::size_t read = 0;
        // Type 6 is read before type 7 and so wins a day that has both.
        for (auto [type, kind] : { std::pair { 6, 0 }, std::pair { 7, 2 } }) {
            auto& rows = importedRows[read++];
            auto read = SelectRows(Database::User,
                "select title, sdate from systemBmemo where syear=?1 and smonth=?2 and memo_type="
                    + std::to_string(type),
                2, { std::int64_t(year), std::int64_t(month) });
            if (!read)
                return read.error();
            rows = std::move(read.value());
            for (const auto& row : rows) {
                int day = std::atoi(row[1].c_str());
                // Days already taken by a memo or an earlier imported row are passed over, as are
                // day numbers outside the month.
                if (day >= 1 && day <= dayCount && !firstOfDay[std::size_t(day - 1)]) {
                    imported.push_back({ kind, row[0], {} });
                    firstOfDay[std::size_t(day - 1)] = &imported.back();
                }
            }
        }
    }

    auto marks = MemoMonthMarks::apply(texts, firstOfDay, shown);
    qk::NSLogVerbose("备忘遍历完成");
    return marks;
}

// A failed read gives an empty map here, the same as a month without marks; readMemoDayMarks tells
// the two apart.
std::map<int, int> memoDayMarks(std::vector<std::string>& texts, int year, int month, int)
{
    return readMemoDayMarks(texts, year, month).valueOr({});
}

// The keys are plain decimal text, so the map orders "10" before "2".
std::map<std::string, int> SetRUREDURToArray(std::vector<std::string>& texts, int year, int month, int monthDayCount)
{
    std::map<std::string, int> marks;
    for (const auto& [day, mark] : memoDayMarks(texts, year, month, monthDayCount))
        marks[std::to_string(day)] = mark;
    return marks;
}

// Replaces whatever text the day holds, so it has to run after the step whose text it should
// override. Days beyond the end of `texts` are skipped.
void SetYJBSToArray(std::vector<std::string>& texts, int year, int month)
{
    Plist marks = GetGlobalJRBS();
    for (const auto& [key, value] : marks.entries()) {
        auto parts = markKey(key);
        if (!parts || parts->year != year || parts->month != month)
            continue;
        if (parts->day >= 1 && parts->day <= static_cast<int>(texts.size()))
            texts[parts->day - 1] = GetCaptionByKey(value.string()) + "4";
    }
}

// Returns the raw value of the first matching key, not its caption, and an empty string when the
// day has none.
std::string GetYJBSYear(int year, int month, int day)
{
    Plist marks = GetGlobalJRBS();
    for (const auto& [key, value] : marks.entries()) {
        auto parts = markKey(key);
        if (parts && parts->year == year && parts->month == month && parts->day == day)
            return value.string();
    }
    return {};
}

// Lunar month followed by lunar day, or an empty string when the date has no lunar counterpart.
std::string gongTurnToNong(qk::Date date)
{
    auto fields = qk::components(date);
    auto lunar = GetNLDate(fields.year, fields.month, fields.day);
    if (!lunar)
        return {};
    return FormatMonthOrDay(lunar->month) + FormatMonthOrDay(lunar->day);
}

int isSystemCalNum()
{
    return g_isSystemCalNum.load();
}

void setIsSystemCalNum(int value)
{
    g_isSystemCalNum.store(value);
}

} // namespace QKGlobal
