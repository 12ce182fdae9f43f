#include "memo/MemoNextOccurrence.h"

#include "engine/QKGlobalDateHelpers.h"
#include "engine/QKGlobalDayFestivals.h"
#include "engine/QKGlobalLunar.h"
#include "platform/foundation/Dates.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "userdata/MemoRules.h"
#include "userdata/UserMemoIndex.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

// How far ahead a rule is searched: a yearly 29 February skips at most eight years (2096 to 2104),
// a lunar yearly day 30 a few more.
constexpr long long kSearchDays = 366LL * 20;

std::int64_t wholeSeconds(qk::Date date)
{
    return static_cast<std::int64_t>(std::floor(date.timeIntervalSince1970()));
}

// The rule's day tests are those of the month grid, on a record whose start is the series' start.
BmemoRow ruleRecord(const MemoNextOccurrence::Series& series, const qk::DateComponents& start)
{
    BmemoRow record;
    record.cycle = static_cast<MemoCycle>(series.cycle);
    record.interval = series.interval;
    record.start = start.civilDate();
    if (auto lunar = QKGlobal::GetNLDate(start.year, start.month, start.day))
        record.lunarStart = { lunar->year, lunar->month, lunar->day };
    record.dayOfWeek = qk::weekdaySundayFirst(record.start);
    return record;
}

bool isLunar(MemoCycle cycle)
{
    return cycle == MemoCycle::LunarMonthly || cycle == MemoCycle::LunarYearly;
}

// The local day of the second: a list asks it of every series with the same second, in the
// process's zone (TZ) of the moment.
qk::CivilDate dayOf(std::int64_t second, std::string_view current)
{
    struct Asked {
        std::int64_t second = 0;
        std::string zone;
        qk::CivilDate day;
    };
    thread_local std::optional<Asked> last;
    if (!last || last->second != second || last->zone != current)
        last
            = Asked { second, std::string(current), qk::components(qk::Date(static_cast<double>(second))).civilDate() };
    return last->day;
}

} // namespace

const BmemoRow& DiaryEntry::row() const
{
    static const BmemoRow none;
    return memo ? *memo : none;
}

MemoNextOccurrence::MemoNextOccurrence(std::shared_ptr<const qk::Clock> clock)
    : m_clock(std::move(clock))
{
}

std::int64_t MemoNextOccurrence::now() const
{
    auto time = m_clock ? m_clock->now() : qk::now();
    return static_cast<std::int64_t>(std::floor(time.time_since_epoch().count()));
}

MemoNextOccurrence::Series MemoNextOccurrence::Series::of(const BmemoRow& record, BmemoRow::Table table)
{
    Series series;
    series.start = record.startSecond != 0 ? record.startSecond : record.createSecond;
    series.end = table == BmemoRow::Table::Bmemo ? record.lastTimeSet : 0;
    series.cycle = static_cast<int>(record.cycle);
    series.interval = record.interval.value_or(0);
    return series;
}

namespace {

// The first day from today on where a series that has begun occurs, at its time of day, and when
// that day is today the next one too (today's time may pass): the search behind its next
// occurrence, made without "now" but its day. Empty where the rule has no next day or the search
// runs past the lunar table.
struct Candidates {
    std::optional<std::int64_t> first; // on today (offset 0) or later
    bool firstIsToday = false;
    std::optional<std::int64_t> second; // only when the first is today
};

// The days from one day on as the searches step through them: a list searches thousands of
// series from the same day, and each day's weekday and lunar date are worked out once for all of
// them (on each thread, so that no search waits for another).
class DaysFrom {
public:
    static DaysFrom& of(qk::CivilDate first)
    {
        thread_local std::optional<DaysFrom> days;
        if (!days || days->m_first != first)
            days.emplace(first);
        return *days;
    }

    explicit DaysFrom(qk::CivilDate first)
        : m_first(first)
    {
    }

    const MemoRules::Day& at(std::size_t offset)
    {
        while (m_days.size() <= offset) {
            Known& next = m_days.emplace_back();
            next.day.date = m_days.size() == 1 ? m_first : qk::addDays(m_days[m_days.size() - 2].day.date, 1);
            next.day.weekday = qk::weekdaySundayFirst(next.day.date);
        }
        return m_days[offset].day;
    }
    // The day at the offset with its lunar date; null past the lunar table.
    const MemoRules::Day* withLunar(std::size_t offset)
    {
        at(offset);
        Known& known = m_days[offset];
        if (known.lunar == Lunar::NotAsked) {
            auto lunar = QKGlobal::GetNLDate(known.day.date.year, known.day.date.month, known.day.date.day);
            known.lunar = lunar ? Lunar::Known : Lunar::None;
            if (lunar)
                known.day.lunar = { lunar->year, lunar->month, lunar->day };
        }
        return known.lunar == Lunar::Known ? &known.day : nullptr;
    }

private:
    enum class Lunar { NotAsked, Known, None };
    struct Known {
        MemoRules::Day day;
        Lunar lunar = Lunar::NotAsked;
    };
    qk::CivilDate m_first;
    std::vector<Known> m_days;
};

Candidates searchCandidates(const MemoNextOccurrence::Series& series, qk::CivilDate today)
{
    auto cycle = static_cast<MemoCycle>(series.cycle);
    auto start = qk::components(qk::Date(static_cast<double>(series.start)));
    BmemoRow record = ruleRecord(series, start);
    Candidates found;
    DaysFrom& days = DaysFrom::of(today);
    for (std::size_t offset = 0; offset <= std::size_t(kSearchDays); ++offset) {
        const MemoRules::Day* day = isLunar(cycle) ? days.withLunar(offset) : &days.at(offset);
        if (!day)
            return found; // past the lunar table
        if (!MemoRules::fallsOnRuleDay(record, record.cycle, *day) || !MemoRules::occursOn(record, *day))
            continue;
        auto occurrence
            = wholeSeconds(qk::dateFrom(day->date.year, day->date.month, day->date.day, start.hour, start.minute));
        if (found.first) {
            found.second = occurrence;
            return found;
        }
        found.first = occurrence;
        found.firstIsToday = offset == 0;
        if (!found.firstIsToday)
            return found;
    }
    return found;
}

// Every visit of the list asks the same series on the same day: the search, with its conversions
// of local time, is made once per series, day and zone (TZ) of the moment, for any thread.
Candidates candidatesOf(const MemoNextOccurrence::Series& series, qk::CivilDate today, std::string_view current)
{
    struct Asked {
        std::int64_t start;
        int cycle;
        int interval;
        bool operator<(const Asked& other) const
        {
            return std::tie(start, cycle, interval) < std::tie(other.start, other.cycle, other.interval);
        }
    };
    struct Cache {
        std::mutex mutex;
        std::string zone;
        qk::CivilDate day;
        std::map<Asked, Candidates> found;
    };
    constexpr std::size_t kMostKept = 100000;
    // Kept past the end of main: a worker may still be reading the list as the program exits.
    static Cache& cache = *new Cache;
    Asked asked { series.start, series.cycle, series.interval };
    auto holdsToday = [&] { return cache.zone == current && cache.day == today; };
    {
        std::lock_guard lock(cache.mutex);
        if (!holdsToday() || cache.found.size() >= kMostKept) {
            cache.found.clear();
            cache.zone = std::string(current);
            cache.day = today;
        } else if (auto known = cache.found.find(asked); known != cache.found.end()) {
            return known->second;
        }
    }
    Candidates found = searchCandidates(series, today);
    std::lock_guard lock(cache.mutex);
    if (holdsToday())
        cache.found.emplace(asked, found);
    return found;
}

} // namespace

std::optional<std::int64_t> MemoNextOccurrence::nextOccurrence(const Series& series, std::int64_t now)
{
    auto cycle = static_cast<MemoCycle>(series.cycle);
    bool known = series.cycle >= 0 && series.cycle <= 9 && cycle != MemoCycle::NthWeekday;
    if (!known)
        return std::nullopt;
    // A series that has not begun is listed at its start.
    if (series.start > now)
        return series.start;
    if (cycle == MemoCycle::Once)
        return std::nullopt;

    bool keepsToday = isLunar(cycle) || (cycle == MemoCycle::Daily && series.end != 0);
    const char* zone = std::getenv("TZ");
    std::string_view current = zone ? zone : "";
    Candidates candidates = candidatesOf(series, dayOf(now, current), current);
    std::optional<std::int64_t> occurrence = candidates.first;
    // Today's occurrence may have passed; one on a later day lies ahead of any instant of today.
    if (occurrence && *occurrence < now && !(candidates.firstIsToday && keepsToday))
        occurrence = candidates.second;
    if (!occurrence)
        return std::nullopt;
    if (series.end != 0 && *occurrence > series.end)
        return std::nullopt;
    return occurrence;
}

namespace {

// Lists the row at its occurrence. `id` tells apart the entries of a second.
void listAt(DiaryEntries& entries, std::string id, std::shared_ptr<const BmemoRow> row, BmemoRow::Table table,
    std::int64_t occurrence)
{
    bool imported = table == BmemoRow::Table::SystemBmemo;
    DiaryEntryKey key;
    key.second = occurrence;
    key.source = imported ? DiaryEntryKey::Source::ImportedEvent : DiaryEntryKey::Source::Record;
    key.id = std::move(id);
    entries[std::move(key)] = DiaryEntry { std::move(row), table, {} };
}

// Lists the row at its next occurrence, if it has one.
void addEntry(
    DiaryEntries& entries, std::string id, std::shared_ptr<const BmemoRow> row, BmemoRow::Table table, std::int64_t now)
{
    auto occurrence = MemoNextOccurrence::nextOccurrence(MemoNextOccurrence::Series::of(*row, table), now);
    if (occurrence)
        listAt(entries, std::move(id), std::move(row), table, *occurrence);
}

bool notPast(std::int64_t second, std::optional<std::int64_t> through)
{
    return !through || second <= *through;
}

// The user's records at their next occurrences; with a count, about that many of the first ones.
struct Records {
    DiaryEntries entries;
    std::optional<std::int64_t> through;
    bool failed = false;
};

Records readRecords(std::int64_t seconds, std::optional<std::size_t> count)
{
    if (count)
        count = std::max<std::size_t>(*count, 1);
    // The records of the user (kinds below 5) but the one-off ones already started: the one-off
    // ones still ahead are read from the file, as far as the count asks, and every other one is
    // kept in memory and placed at its next occurrence first, so that the cut-off takes the
    // earliest of both.
    auto ahead = UserMemoIndex::oneOffStartingAfter(seconds, count);
    auto kept = UserMemoIndex::kept();
    struct Next {
        std::int64_t second;
        const std::shared_ptr<const UserMemoIndex::Memo>* memo;
    };
    std::vector<Next> repeating;
    if (kept.memos) {
        repeating.reserve(kept.memos->size());
        for (const auto& memo : *kept.memos) {
            if (!memo->stored.hasMemoType || memo->stored.memoType >= 5)
                continue;
            auto series = MemoNextOccurrence::Series::of(memo->row, BmemoRow::Table::Bmemo);
            if (auto next = MemoNextOccurrence::nextOccurrence(series, seconds))
                repeating.push_back({ *next, &memo });
        }
    }
    Records found { {}, ahead.through, ahead.failed || kept.failed };
    if (count && repeating.size() > *count) {
        auto last = repeating.begin() + std::ptrdiff_t(*count - 1);
        std::nth_element(
            repeating.begin(), last, repeating.end(), [](const Next& a, const Next& b) { return a.second < b.second; });
        found.through = found.through ? std::min(*found.through, last->second) : last->second;
    }
    for (const auto& memo : ahead.memos) {
        if (notPast(memo->row.startSecond, found.through))
            addEntry(found.entries, memo->createtime, { memo, &memo->row }, BmemoRow::Table::Bmemo, seconds);
    }
    for (const Next& next : repeating) {
        if (notPast(next.second, found.through))
            listAt(found.entries, (*next.memo)->stored.createtime, { *next.memo, &(*next.memo)->row },
                BmemoRow::Table::Bmemo, next.second);
    }
    return found;
}

} // namespace

DiaryEntries MemoNextOccurrence::getBmemoDictionary() const
{
    qk::NSLog("开始查询");
    auto records = readRecords(now(), std::nullopt);
    qk::NSLog("结束查询");
    return std::move(records.entries);
}

DiaryEntries MemoNextOccurrence::getSystemBmemoDictionary() const
{
    return readImportedEvents().valueOr({});
}

qk::Result<DiaryEntries> MemoNextOccurrence::readImportedEvents() const
{
    qk::NSLog("开始查询");
    std::int64_t seconds = now();
    auto titles = QKGlobal::SelectRows(QKGlobal::Database::User,
        "select distinct title from (select * from systemBmemo where createtime not in (select createtime from "
        "systemBmemo where createtime<=?1) order by time asc)",
        1, { seconds });
    if (!titles)
        return titles.error();
    DiaryEntries entries;
    for (const auto& title : titles.value()) {
        auto rows = QKGlobal::SelectRows(QKGlobal::Database::User,
            "select * from systemBmemo where title =?1 and createtime not in (select createtime from systemBmemo "
            "where createtime<=?2) order by time asc",
            BmemoColumn::Count, { title.front(), seconds });
        if (!rows)
            return rows.error();
        if (rows->empty())
            continue;
        const QKGlobal::Row& earliest = rows->front();
        if (auto row = BmemoRow::fromColumns(earliest, BmemoRow::Table::SystemBmemo))
            addEntry(entries, earliest[BmemoColumn::createtime] + "\n" + earliest[BmemoColumn::title],
                std::make_shared<const BmemoRow>(std::move(*row)), BmemoRow::Table::SystemBmemo, seconds);
    }
    qk::NSLog("结束查询");
    return entries;
}

MemoNextOccurrence::Keys MemoNextOccurrence::SetKeysArray(bool withImportedEvents) const
{
    return readKeys(withImportedEvents, std::nullopt);
}

MemoNextOccurrence::Keys MemoNextOccurrence::firstKeys(bool withImportedEvents, std::size_t count) const
{
    return readKeys(withImportedEvents, count);
}

MemoNextOccurrence::Keys MemoNextOccurrence::readKeys(bool withImportedEvents, std::optional<std::size_t> count) const
{
    qk::NSLog("开始查询");
    auto records = readRecords(now(), count);
    qk::NSLog("结束查询");
    Keys keys;
    keys.FutureDic = std::move(records.entries);
    keys.through = records.through;
    keys.failed = records.failed;
    if (withImportedEvents) {
        auto read = readImportedEvents();
        keys.failed = keys.failed || !read;
        auto events = std::move(read).valueOr({});
        std::erase_if(events, [&](const auto& entry) { return !notPast(entry.first.second, keys.through); });
        keys.FutureDic.merge(std::move(events));
    }
    keys.FutureArray = keysOf(keys.FutureDic);
    return keys;
}

DiaryEntries MemoNextOccurrence::getJieRiMutableDictionary() const
{
    DiaryEntries entries;
    std::int64_t seconds = now();
    for (int offset = 0; offset < 30; ++offset) {
        std::int64_t time = seconds + std::int64_t(offset) * 86400;
        auto day = qk::components(qk::Date(static_cast<double>(time)));
        auto festivals
            = QKGlobal::GetJrRi(day.year, day.month, day.day, QKGlobal::getMonthWeekday(day.year, day.month));
        for (std::size_t index = 0; index < festivals.size(); ++index) {
            DiaryEntryKey key { time + std::int64_t(index), DiaryEntryKey::Source::Festival, festivals[index] };
            entries[std::move(key)] = DiaryEntry { {}, BmemoRow::Table::Bmemo, festivals[index] };
        }
    }
    return entries;
}

std::vector<DiaryEntryKey> MemoNextOccurrence::keysOf(const DiaryEntries& entries)
{
    std::vector<DiaryEntryKey> keys;
    keys.reserve(entries.size());
    for (const auto& [key, entry] : entries)
        keys.push_back(key);
    return keys;
}
