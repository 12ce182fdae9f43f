/*
 * Checks the search for the second on which a memo series next falls, and the time-ordered lists
 * built from the stored memos. The search is held against walkedDayByDay, a slow reference that
 * tries one day after another, and against dates written out by hand. Answers are compared as the
 * strings text makes, so a failure shows readable times and a missing answer compares like the
 * others. The list tests save memos through the store, load keys with one loader that lives
 * through several changes, and compare the lines that listed makes of them.
 */
#include "memo/MemoNextOccurrence.h"
#include "engine/QKGlobalLunar.h"
#include "memo/tests/ReminderFixture.h"
#include "testing/SandboxGuard.h"

#include "userdata/BmemoStore.h"
#include "userdata/MemoRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using memotest::dateAt;

std::int64_t at(int y, int m, int d, int h, int min, int s = 0)
{
    return memotest::secondsAt(y, m, d, h, min, s);
}

// The solar day of a lunar day, at a time of day.
std::int64_t atLunar(int y, int m, int d, int h, int min)
{
    // A lunar day without a solar date fails the test and gives 0, so the table being built is
    // still completed.
    auto solar = QKGlobal::GetGLDate(y, m, d);
    EXPECT_TRUE(solar);
    return solar ? at(solar->year, solar->month, solar->day, h, min) : 0;
}

std::string text(std::optional<std::int64_t> seconds)
{
    if (!seconds)
        return "not listed";
    return qk::DateFormatter("yyyy-MM-dd HH:mm:ss").stringFromDate(qk::Date(static_cast<double>(*seconds)));
}

// The search as the rules read: from today, every day in turn through the rule's whole test.
std::optional<std::int64_t> walkedDayByDay(const MemoNextOccurrence::Series& series, std::int64_t now)
{
    auto start = qk::components(qk::Date(static_cast<double>(series.start)));
    BmemoRow record;
    // occursOn judges a memo row, so the series is dressed up as one: its lunar start and its
    // weekday are worked out from the start, as the rules for those cycles need them.
    record.cycle = static_cast<MemoCycle>(series.cycle);
    record.interval = series.interval;
    record.start = start.civilDate();
    if (auto lunar = QKGlobal::GetNLDate(start.year, start.month, start.day))
        record.lunarStart = { lunar->year, lunar->month, lunar->day };
    record.dayOfWeek = qk::weekdaySundayFirst(record.start);
    bool lunarRule = record.cycle == MemoCycle::LunarMonthly || record.cycle == MemoCycle::LunarYearly;
    // These rules stay on today even when the time has passed. Asked at 10:00, a daily 08:00
    // series with an end answers today 08:00, and one without an end answers tomorrow.
    bool keepsToday = lunarRule || (record.cycle == MemoCycle::Daily && series.end != 0);
    auto today = qk::components(qk::Date(static_cast<double>(now))).civilDate();
    // The bound of 366 * 20 = 7320 days ends the walk for a rule that matches no day, and leaves
    // ample room for 29 February, whose occurrences are at most eight years apart.
    for (long long offset = 0; offset <= 366LL * 20; ++offset) {
        MemoRules::Day day;
        day.date = qk::addDays(today, offset);
        day.weekday = qk::weekdaySundayFirst(day.date);
        if (lunarRule) {
            auto lunar = QKGlobal::GetNLDate(day.date.year, day.date.month, day.date.day);
            // Without a lunar date the rule cannot be judged for this day, and the walk gives up
            // instead of passing over a day that might have matched.
            if (!lunar)
                return std::nullopt;
            day.lunar = { lunar->year, lunar->month, lunar->day };
        }
        if (!MemoRules::occursOn(record, day))
            continue;
        // The day comes from the walk and the time from the start, by hour and minute only.
        auto occurrence = static_cast<std::int64_t>(
            qk::dateFrom(day.date.year, day.date.month, day.date.day, start.hour, start.minute)
                .timeIntervalSince1970());
        // An occurrence at exactly now still counts as ahead. The exception holds for the first
        // day of the walk alone.
        if (occurrence < now && !(offset == 0 && keepsToday))
            continue;
        // Later days only give later occurrences, so once one lies beyond the end no other can
        // fit. One exactly at the end is still listed.
        if (series.end != 0 && occurrence > series.end)
            return std::nullopt;
        return occurrence;
    }
    return std::nullopt;
}

TEST(MemoNextOccurrence, EveryRuleFindsTheDayAWalkDayByDayFinds)
{
    // The zone must be set before the moments below are worked out, because they are local times.
    qk::TimeZoneGuard zone("Asia/Shanghai");
    // Once and NthWeekday are not walked here; the table of cases further down has them.
    const MemoCycle rules[] = { MemoCycle::Daily, MemoCycle::Weekly, MemoCycle::Monthly, MemoCycle::Yearly,
        MemoCycle::LunarMonthly, MemoCycle::LunarYearly, MemoCycle::EveryNDays, MemoCycle::EveryNWeeks };
    // Across a month's end, a leap day's year and a year's end.
    const std::int64_t moments[] = { at(2026, 4, 15, 10, 0), at(2028, 2, 29, 23, 30), at(2026, 12, 31, 7, 0) };
    for (std::int64_t now : moments) {
        for (MemoCycle rule : rules) {
            // Each step begins 37 days further back, with the time of day, the interval and the
            // end varied on different cycles. Step 8 starts 296 days and two and a half hours
            // before now with interval 3, and its end, 320 days after that start, lies almost 24
            // days ahead.
            for (int step = 0; step < 30; ++step) {
                MemoNextOccurrence::Series series;
                series.cycle = static_cast<int>(rule);
                series.interval = 1 + step % 3;
                series.start = now - std::int64_t(step) * 37 * 86400 - (step % 5) * 3600 + 1800;
                series.end = step % 4 == 0 ? series.start + std::int64_t(step) * 40 * 86400 : 0;
                // Only step 0 gets here, as it starts half an hour after now. A series that has
                // not begun is covered by a case of its own below.
                if (series.start > now)
                    continue;
                SCOPED_TRACE(std::to_string(series.cycle) + " from " + text(series.start) + " at " + text(now));
                EXPECT_EQ(text(MemoNextOccurrence::nextOccurrence(series, now)), text(walkedDayByDay(series, now)));
            }
        }
    }
}

// A list asks the same series again and again: what it answers at each instant is what a fresh
// search answers, through the day, into the next day and after the zone changes.
TEST(MemoNextOccurrence, AskedAgainItAnswersForTheInstantDayAndZoneOfTheQuestion)
{
    const MemoCycle rules[] = { MemoCycle::Daily, MemoCycle::Weekly, MemoCycle::LunarMonthly, MemoCycle::EveryNDays };
    // Shanghai comes twice, so an answer kept from before the zone changed and changed back is put
    // to the test as well.
    for (const char* zoneName : { "Asia/Shanghai", "America/New_York", "Asia/Shanghai" }) {
        qk::TimeZoneGuard zone(zoneName);
        // Worked out inside the loop, since midnight of 15 April is a different instant in each
        // zone.
        const std::int64_t day = at(2026, 4, 15, 0, 0);
        // Before the series' time, at it, after it, and on the next day.
        for (std::int64_t now : { day + 7 * 3600, day + 8 * 3600, day + 8 * 3600 + 1, day + 20 * 3600,
                 day + 86400 + 7 * 3600, day + 86400 + 9 * 3600 }) {
            for (MemoCycle rule : rules) {
                // The end of 16 April 08:00 is still ahead at the first five instants and has
                // passed at the last, 09:00 that day, so the same series goes from listed to
                // ended.
                for (std::int64_t end : { std::int64_t(0), at(2026, 4, 16, 8, 0) }) {
                    // With interval 2 the rule of every N days falls on the odd days of April: the
                    // 15th is an occurrence, the 16th is not.
                    MemoNextOccurrence::Series series { at(2026, 4, 1, 8, 0), end, static_cast<int>(rule), 2 };
                    SCOPED_TRACE(std::string(zoneName) + " " + std::to_string(series.cycle) + " at " + text(now)
                        + (end ? " with an end" : ""));
                    EXPECT_EQ(text(MemoNextOccurrence::nextOccurrence(series, now)), text(walkedDayByDay(series, now)));
                }
            }
        }
    }
}

TEST(MemoNextOccurrence, EachRuleFromItsStartAsSeenAtOneMoment)
{
    qk::TimeZoneGuard zone("Asia/Shanghai");
    // Wednesday 15 April 2026, 10:00, unless a case says otherwise.
    const std::int64_t wed10 = at(2026, 4, 15, 10, 0);
    struct Case {
        const char* name;
        MemoCycle cycle;
        std::int64_t start;
        std::optional<std::int64_t> expected;
        // 0 stands for a series without an end.
        std::int64_t end = 0;
        int interval = 0;
        // 0 stands for the common moment, wed10; the loop below puts it in.
        std::int64_t now = 0;
    };
    // A day the month lacks is passed over, not moved: the 31st seen in April goes to 31 May, and
    // seen on 31 January after its time it goes to 31 March. Intervals count from the start: every
    // 3 days from 5 April gives 8, 11, 14 and 17 April. Every 2 weeks from 1 April falls on 15
    // April 09:00, which is listed when seen at 08:00, but gives way to 29 April when seen at
    // 10:00.
    const Case cases[] = {
        { "once tomorrow", MemoCycle::Once, at(2026, 4, 16, 9, 0), at(2026, 4, 16, 9, 0) },
        { "once an hour ago", MemoCycle::Once, at(2026, 4, 15, 9, 0), std::nullopt },
        { "a series not begun is listed at its start", MemoCycle::Weekly, at(2026, 4, 20, 7, 0),
            at(2026, 4, 20, 7, 0) },
        { "daily 08:00", MemoCycle::Daily, at(2026, 4, 1, 8, 0), at(2026, 4, 16, 8, 0) },
        { "daily 08:00 seen at 07:00", MemoCycle::Daily, at(2026, 4, 1, 8, 0), at(2026, 4, 15, 8, 0), 0, 0,
            at(2026, 4, 15, 7, 0) },
        { "daily 08:00 ending in 3 days", MemoCycle::Daily, at(2026, 4, 1, 8, 0), at(2026, 4, 15, 8, 0),
            at(2026, 4, 18, 8, 0) },
        { "daily that ended yesterday", MemoCycle::Daily, at(2026, 4, 1, 8, 0), std::nullopt, at(2026, 4, 14, 8, 0) },
        { "weekly on today's weekday, time ahead", MemoCycle::Weekly, at(2026, 4, 8, 18, 0), at(2026, 4, 15, 18, 0) },
        { "weekly on today's weekday, time gone", MemoCycle::Weekly, at(2026, 4, 8, 8, 0), at(2026, 4, 22, 8, 0) },
        { "weekly on Mondays", MemoCycle::Weekly, at(2026, 4, 6, 18, 0), at(2026, 4, 20, 18, 0) },
        { "weekly that ended last week", MemoCycle::Weekly, at(2026, 3, 4, 8, 0), std::nullopt, at(2026, 4, 8, 8, 0) },
        { "monthly on the 31st", MemoCycle::Monthly, at(2026, 3, 31, 9, 0), at(2026, 5, 31, 9, 0) },
        { "monthly on the 31st seen on 31 January", MemoCycle::Monthly, at(2025, 12, 31, 9, 0), at(2026, 3, 31, 9, 0),
            0, 0, at(2026, 1, 31, 10, 0) },
        { "monthly on today's day, time ahead", MemoCycle::Monthly, at(2026, 3, 15, 20, 0), at(2026, 4, 15, 20, 0) },
        { "yearly 5 March 20:00 on the day", MemoCycle::Yearly, at(2020, 3, 5, 20, 0), at(2026, 3, 5, 20, 0), 0, 0,
            at(2026, 3, 5, 9, 0) },
        { "yearly 5 March 08:00 on the day", MemoCycle::Yearly, at(2020, 3, 5, 8, 0), at(2027, 3, 5, 8, 0), 0, 0,
            at(2026, 3, 5, 9, 0) },
        { "yearly 29 February", MemoCycle::Yearly, at(2024, 2, 29, 9, 0), at(2028, 2, 29, 9, 0) },
        { "every 3 days from 10 days ago", MemoCycle::EveryNDays, at(2026, 4, 5, 9, 0), at(2026, 4, 17, 9, 0), 0, 3 },
        { "every 2 weeks from 14 days ago", MemoCycle::EveryNWeeks, at(2026, 4, 1, 9, 0), at(2026, 4, 29, 9, 0), 0, 2 },
        { "every 2 weeks from 14 days ago seen at 08:00", MemoCycle::EveryNWeeks, at(2026, 4, 1, 9, 0),
            at(2026, 4, 15, 9, 0), 0, 2, at(2026, 4, 15, 8, 0) },
        { "every 0 days", MemoCycle::EveryNDays, at(2026, 4, 5, 9, 0), std::nullopt, 0, 0 },
        { "nth weekday is a festival rule", MemoCycle::NthWeekday, at(2026, 4, 5, 9, 0), std::nullopt },
        { "lunar monthly on day 15 seen on the day after its time", MemoCycle::LunarMonthly, atLunar(2026, 2, 15, 8, 0),
            atLunar(2026, 8, 15, 8, 0), 0, 0, atLunar(2026, 8, 15, 10, 0) },
        { "lunar monthly on day 15 seen on day 20 of the 12th month", MemoCycle::LunarMonthly,
            atLunar(2025, 2, 15, 8, 0), atLunar(2026, 1, 15, 8, 0), 0, 0, atLunar(2025, 12, 20, 10, 0) },
        { "lunar yearly on 8-15", MemoCycle::LunarYearly, atLunar(2020, 8, 15, 19, 0), atLunar(2026, 8, 15, 19, 0) },
        { "once in 2040", MemoCycle::Once, at(2040, 6, 1, 9, 30), at(2040, 6, 1, 9, 30) },
        { "yearly from 2040", MemoCycle::Yearly, at(2040, 6, 1, 9, 30), at(2040, 6, 1, 9, 30), 0, 0,
            at(2039, 6, 2, 10, 0) },
    };
    // The daily series with an end and the lunar one seen on its own day are expected today though
    // 08:00 has gone, while the plain daily one moves to 16 April. That difference is intended in
    // the table, so a change to one rule must not level it out.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoNextOccurrence::Series series { c.start, c.end, static_cast<int>(c.cycle), c.interval };
        EXPECT_EQ(text(MemoNextOccurrence::nextOccurrence(series, c.now ? c.now : wed10)), text(c.expected));
    }
}

// Gives the list tests a suite name of their own on top of the reminder fixture, whose setNow and
// addMemo they use.
class MemoListEntriesTest : public memotest::ReminderTest { };

// FutureArray gives the order and FutureDic the entry behind each key, so a key without an entry
// cannot pass unnoticed here. The second part of a key is the time the entry is listed at.
std::vector<std::string> listed(const MemoNextOccurrence::Keys& keys)
{
    std::vector<std::string> lines;
    for (const auto& key : keys.FutureArray)
        lines.push_back(text(key.second) + " " + keys.FutureDic.at(key).row().title.str());
    return lines;
}

TEST_F(MemoListEntriesTest, EveryRecordKeepsAnEntryOfItsOwnInTimeOrder)
{
    setNow(memotest::timeAt(2026, 5, 23, 10, 0));
    // Three daily memos share their time and differ in title and creation second. They must remain
    // three entries, in the order of their creation seconds, and not fold into one.
    for (int index = 0; index < 3; ++index) {
        addMemo({ .title = "晨跑" + std::to_string(index + 1),
            .start = dateAt(2026, 5, 1, 8, 0),
            .cycle = MemoCycle::Daily,
            .createSecond = 1779000000 + index });
    }
    addMemo({ .title = "开会", .start = dateAt(2026, 5, 23, 15, 0), .createSecond = 1779000100 });
    // An hour before now and without repetition, so it is missing from the expected list.
    addMemo({ .title = "已过", .start = dateAt(2026, 5, 23, 9, 0), .createSecond = 1779000200 });
    // Far ahead, to show that the list has no horizon that would cut off a distant memo.
    addMemo({ .title = "2040", .start = dateAt(2040, 1, 2, 9, 0), .createSecond = 1779000300 });
    addMemo({ .title = "纪念日",
        .start = dateAt(2016, 5, 24, 9, 0),
        .cycle = MemoCycle::Yearly,
        .createSecond = 1779000400,
        .type = MemoType::Anniversary });

    MemoNextOccurrence loader;
    // The argument says whether imported events join the memos; false leaves them out.
    auto keys = loader.SetKeysArray(false);
    EXPECT_EQ(listed(keys),
        (std::vector<std::string> { "2026-05-23 15:00:00 开会", "2026-05-24 08:00:00 晨跑1",
            "2026-05-24 08:00:00 晨跑2", "2026-05-24 08:00:00 晨跑3", "2026-05-24 09:00:00 纪念日",
            "2040-01-02 09:00:00 2040" }));
}

// A memo added, changed or deleted through the store is in the next load of the list at once:
// the memos kept in memory follow each change.
TEST_F(MemoListEntriesTest, EachChangeOfTheStoreShowsInTheNextLoad)
{
    setNow(memotest::timeAt(2026, 5, 23, 10, 0));
    addMemo({ .title = "开会", .start = dateAt(2026, 5, 24, 9, 0), .createSecond = 1779000100 });
    // The same loader is used to the end of the test, so whatever it keeps from an earlier load
    // has to follow the changes made after it.
    MemoNextOccurrence loader;
    EXPECT_EQ(listed(loader.SetKeysArray(false)), std::vector<std::string> { "2026-05-24 09:00:00 开会" });

    // Begun on Monday 18 May at 09:30, so from 23 May the next time is Monday 25 May.
    std::int64_t weekly = addMemo({ .title = "周会",
        .start = dateAt(2026, 5, 18, 9, 30),
        .cycle = MemoCycle::Weekly,
        .createSecond = 1779000200 });
    EXPECT_EQ(listed(loader.SetKeysArray(false)),
        (std::vector<std::string> { "2026-05-24 09:00:00 开会", "2026-05-25 09:30:00 周会" }));

    // The stored row is read, given a new title and saved again, so only the title may differ in
    // the next load; its time and place in the list stay.
    auto row = BmemoStore::find(weekly);
    ASSERT_TRUE(row);
    row->title = "周例会";
    ASSERT_TRUE(BmemoStore::update(*row).saved());
    EXPECT_EQ(listed(loader.SetKeysArray(false)),
        (std::vector<std::string> { "2026-05-24 09:00:00 开会", "2026-05-25 09:30:00 周例会" }));

    ASSERT_TRUE(BmemoStore::remove(weekly).saved());
    // The first memo is removed by the creation second it was given above, which leaves the list
    // empty.
    ASSERT_TRUE(BmemoStore::remove(1779000100).saved());
    EXPECT_TRUE(listed(loader.SetKeysArray(false)).empty());
}

// The first entries of a book are the whole list's up to their cut-off, in its order, and at
// least as many as asked while there are more; reading on with larger counts ends in the whole
// list. Books: empty, only repeating, only one-off, mixed, and entries sharing the second where a
// read stops.
TEST_F(MemoListEntriesTest, TheFirstEntriesAreTheWholeListUpToWhereTheyStop)
{
    setNow(memotest::timeAt(2026, 5, 23, 10, 0));
    auto once = [](const char* title, qk::Date start, std::int64_t createSecond) {
        return Memo { .title = title, .start = start, .createSecond = createSecond };
    };
    auto repeating = [](const char* title, qk::Date start, MemoCycle cycle, std::int64_t createSecond) {
        return Memo { .title = title, .start = start, .cycle = cycle, .createSecond = createSecond };
    };
    // The rules are mixed so that the next times lie far apart. The yearly memo of 23 May 09:00
    // has passed an hour before now and is next due in 2027.
    const std::vector<Memo> repeatingOnes {
        repeating("每天", dateAt(2026, 5, 1, 8, 0), MemoCycle::Daily, 1779000001),
        repeating("每周", dateAt(2026, 5, 4, 9, 0), MemoCycle::Weekly, 1779000002),
        repeating("每月", dateAt(2026, 1, 28, 9, 0), MemoCycle::Monthly, 1779000003),
        repeating("每年", dateAt(2020, 7, 1, 9, 0), MemoCycle::Yearly, 1779000004),
        repeating("农历", dateAt(2020, 9, 1, 9, 0), MemoCycle::LunarYearly, 1779000005),
        repeating("三天", dateAt(2026, 5, 20, 7, 30), MemoCycle::EveryNDays, 1779000006),
        repeating("生日", dateAt(2000, 5, 23, 9, 0), MemoCycle::Yearly, 1779000007),
    };
    // Begins with a memo that is already over, so a read by count must not take it for one of the
    // entries asked for.
    std::vector<Memo> oneOffs { once("已过", dateAt(2026, 5, 23, 9, 0), 1779000100) };
    for (int day = 0; day < 9; ++day)
        oneOffs.push_back(once(
            ("一次" + std::to_string(day)).c_str(), dateAt(2026, 5, 23 + day * 3, 12 + day % 3, 0), 1779000101 + day));
    std::vector<Memo> mixed = repeatingOnes;
    mixed.insert(mixed.end(), oneOffs.begin(), oneOffs.end());
    // Four one-off memos and a daily one share 24 May 08:00, where a read of two or three stops.
    std::vector<Memo> sharing { once("早", dateAt(2026, 5, 23, 20, 0), 1779000200),
        repeating("晨跑", dateAt(2026, 5, 1, 8, 0), MemoCycle::Daily, 1779000201) };
    for (int index = 0; index < 4; ++index)
        sharing.push_back(
            once(("同时" + std::to_string(index)).c_str(), dateAt(2026, 5, 24, 8, 0), 1779000210 + index));
    // One memo lies beyond the shared second, so a read that stops there has something left to
    // leave out.
    sharing.push_back(once("晚", dateAt(2026, 5, 30, 8, 0), 1779000220));

    struct Book {
        const char* name;
        std::vector<Memo> memos;
    };
    const std::vector<Book> books { { "empty", {} }, { "only repeating", repeatingOnes }, { "only one-off", oneOffs },
        { "mixed", mixed }, { "sharing the second of the cut-off", sharing } };
    // One loader serves all the books in turn, so anything it kept from an earlier book would show
    // up in a later one.
    MemoNextOccurrence loader;
    for (const Book& book : books) {
        SCOPED_TRACE(book.name);
        for (const Memo& memo : book.memos)
            addMemo(memo);
        // The largest book has 17 memos. Asking for 40 must therefore give the whole list, without
        // a place where it stopped.
        for (std::size_t count : { 1, 2, 3, 4, 6, 40 }) {
            SCOPED_TRACE(count);
            // Read in part first, so that the whole read finds what the part kept.
            auto part = loader.firstKeys(false, count);
            auto whole = loader.SetKeysArray(false);
            // A whole read has no cut-off, and through stays empty to say so.
            ASSERT_FALSE(whole.through);
            MemoNextOccurrence::Keys expected;
            for (const auto& key : whole.FutureArray) {
                // Entries at the very second of the cut-off belong to the part. In the sharing
                // book two entries take the memo of 20:00 and one of 24 May 08:00, which brings in
                // all five of that second: six at least, though two were asked for.
                if (!part.through || key.second <= *part.through)
                    expected.FutureArray.push_back(key);
            }
            // The full dictionary will do here, because listed looks up only the keys in
            // FutureArray.
            expected.FutureDic = whole.FutureDic;
            EXPECT_EQ(listed(part), listed(expected));
            // The part's dictionary must not hold entries beyond the cut-off that its array leaves
            // out.
            EXPECT_EQ(part.FutureArray.size(), part.FutureDic.size());
            if (part.through)
                EXPECT_GE(part.FutureArray.size(), count);
            else
                EXPECT_EQ(part.FutureArray, whole.FutureArray);

            // Reading on, as a list scrolled to its end does.
            std::size_t further = count;
            // Each round asks for four times as many and ends once nothing is left over. From a
            // count of 2 that is 8 and then 32, more than any of the books holds.
            while (part.through) {
                further *= 4;
                part = loader.firstKeys(false, further);
            }
            EXPECT_EQ(listed(part), listed(whole));
        }
        // The book is emptied by creation second, the memo already over included, so that the next
        // one starts from nothing.
        for (const Memo& memo : book.memos)
            ASSERT_TRUE(BmemoStore::remove(memo.createSecond).saved());
    }

    // Memos saved after a read in part: one before where it stopped shows at once, one after it
    // shows once a read reaches it.
    for (const Memo& memo : oneOffs)
        addMemo(memo);
    // Nine of the one-off memos are still ahead, so a read of two has to stop early and say where.
    auto part = loader.firstKeys(false, 2);
    ASSERT_TRUE(part.through);
    // Earlier than the first entry, 23 May 12:00, and still after now at 10:00, so it must come to
    // the front of the same short read.
    addMemo(once("插入", dateAt(2026, 5, 23, 11, 0), 1779000300));
    addMemo(once("远", dateAt(2027, 1, 1, 9, 0), 1779000301));
    auto again = loader.firstKeys(false, 2);
    // Checked first, because front() of an empty list is undefined.
    ASSERT_FALSE(again.FutureArray.empty());
    EXPECT_EQ(listed(again).front(), "2026-05-23 11:00:00 插入");
    // 400 is far more than the book holds, so this read reaches the distant memo and must equal
    // the whole list.
    EXPECT_EQ(listed(loader.firstKeys(false, 400)), listed(loader.SetKeysArray(false)));
    EXPECT_EQ(listed(loader.SetKeysArray(false)).back(), "2027-01-01 09:00:00 远");
}

TEST_F(MemoListEntriesTest, ImportedEventsJoinOnlyWhenTheirImportIsOn)
{
    setNow(memotest::timeAt(2026, 5, 23, 10, 0));
    addMemo({ .title = "开会", .start = dateAt(2026, 5, 24, 9, 0), .createSecond = 1779000100 });
    // Two future events of one title (the earlier one is listed), one with a quote, one past.
    memotest::createSystemBmemo();
    struct Event {
        std::int64_t second;
        const char* title;
    };
    const Event events[] = { { at(2026, 5, 25, 9, 0), "Bob's party" }, { at(2026, 5, 30, 9, 0), "Bob's party" },
        { at(2026, 5, 24, 9, 0), "体检" }, { at(2026, 5, 20, 9, 0), "过去" } };
    for (const Event& event : events) {
        // One value fills both createtime and time. The title is bound as a parameter, so the
        // quote in "Bob's party" needs no escaping.
        ASSERT_TRUE(QKGlobal::SaveTovazodezadDataBase(
            "insert into systemBmemo(createtime,time,memo_type,title,cycle,lastTimeSet) values(?1,?1,6,?2,0,1990)",
            { event.second, std::string(event.title) }));
    }

    MemoNextOccurrence loader;
    // The events are in their table by now, yet with the argument false the list holds the memo
    // alone.
    EXPECT_EQ(listed(loader.SetKeysArray(false)), std::vector<std::string> { "2026-05-24 09:00:00 开会" });
    // The event of the memo's second stands beside it.
    EXPECT_EQ(listed(loader.SetKeysArray(true)),
        (std::vector<std::string> {
            "2026-05-24 09:00:00 开会", "2026-05-24 09:00:00 体检", "2026-05-25 09:00:00 Bob's party" }));
}

} // namespace
