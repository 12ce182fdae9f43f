/*
 * Checks which festival text lands on which day of a month, mostly by filling a blank month,
 * running the festival writer over it and reading a single day back. Tests that judge the grid's
 * texts first choose the regions with show, then change bmemo rows through the program's own save,
 * the memo store or a second SQLite connection, and draw the month again. The expected text is the
 * caption followed by a marker, 1 for a festival and 6 for the nines. Other tests compare the same
 * dates with the day lists and year lists, or run one region's writer alone on an emptied month.
 */
#include "engine/QKGlobalFestivals.h"

#include "engine/FestivalTables.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDateHelpers.h"
#include "engine/QKGlobalDayFestivals.h"
#include "engine/QKGlobalLunar.h"
#include "engine/QKGlobalSolarTerms.h"
#include "engine/QKGlobalYearFestivals.h"
#include "userdata/BmemoStore.h"
#include "userdata/DatabaseFile.h"
#include "userdata/QKGlobalUserDatabase.h"
#include "userdata/UserFestivalIndex.h"
#include "userdata/tests/FestivalTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <set>
#include <sqlite3.h>
#include <thread>

using namespace QKGlobal;

namespace {

// Two parallel arrays with one entry per day, so day d of the month is at index d - 1 in both.
struct Month {
    std::vector<std::string> keys;
    std::vector<std::string> texts;
};

// The month grid's lunar keys and empty texts, then the festival writer over them.
Month festivalTexts(int year, int month)
{
    // Keys are lunar month and day, two digits each. A nonzero hour in the lunar result puts a
    // plus in front, so that "+0815" of a leap month does not equal the plain "0815". A day
    // without a lunar date takes zero for both parts, which keeps the array as long as the month.
    Month grid;
    int days = getDayCountOfaMonth(month, year);
    for (int day = 1; day <= days; ++day) {
        auto lunar = GetNLDate(year, month, day);
        grid.keys.push_back((lunar && lunar->hour ? "+" : "") + FormatMonthOrDay(lunar ? lunar->month : 0)
            + FormatMonthOrDay(lunar ? lunar->day : 0));
    }
    grid.texts.assign(std::size_t(days), "");
    // The writer takes the first weekday as one less than getMonthWeekday gives, while GetJrRi and
    // appendFestivalKeysOfDay are handed the value as it is. Mixing up the two would shift the
    // festivals that are found by weekday.
    SetJiriToArray(grid.keys, grid.texts, year, month, days, getMonthWeekday(year, month) - 1);
    return grid;
}

// The month is drawn afresh on each call, so the result reflects the rows and regions as they are
// at that moment. The day must exist in the month, because it indexes the texts directly.
std::string textOn(int year, int month, int day)
{
    return festivalTexts(year, month).texts[std::size_t(day - 1)];
}

// Saves a festival row (type 5) of region 1 that repeats yearly by cycle 4. Months count from 0 in
// the table, so month 10 is stored as 9. The id becomes createtime, which later statements use to
// find the row again. A failed save is reported as a failure but ends this helper, not the calling
// test.
void addYearlyRow(int id, const std::string& title, int month, int day)
{
    ASSERT_TRUE(SaveTovazodezadDataBase("insert into bmemo(createtime,time,memo_type,title,smonth,sdate,cycle,country) "
                                        "values(?1,1,5,?2,?3,?4,4,1)",
        { std::int64_t { id }, title, std::int64_t { month - 1 }, std::int64_t { day } }));
}

// These three festivals are left out when rows, grid and year lists are compared. The seed
// comparison drops them from the expected side alone, so a seed row bearing one of these keys
// would still be reported.
bool isTableFestival(const std::string& key)
{
    return key == "QMJQingMingFestival" || key == "DZwintersolstice" || key == "HanshijieFestival";
}

// Month and day as MMDD, the form the year lists use for their dates: 1 July gives "0701".
std::string mmdd(int month, int day)
{
    return FormatMonthOrDay(month) + FormatMonthOrDay(day);
}

} // namespace

TEST_F(FestivalDatabaseTest, GridShowsTheFestivalOfTheLatestRow)
{
    show({ 0 });
    EXPECT_EQ(textOn(2021, 10, 1), "国庆节1");
    // Both rows are added after the seed's, but the one with createtime 0 must lose to the
    // National Day row and the one with 9000 must win. The choice therefore follows createtime and
    // not the order of insertion.
    addYearlyRow(0, "元旦", 10, 1);
    EXPECT_EQ(textOn(2021, 10, 1), "国庆节1");
    addYearlyRow(9000, "劳动节", 10, 1);
    EXPECT_EQ(textOn(2021, 10, 1), "劳动节1");
}

// The grid keeps the festival rows in memory; every way a row can change must reach the next
// month drawn.
TEST_F(FestivalDatabaseTest, GridSeesEveryChangeOfTheFestivalRowsAtTheNextMonth)
{
    show({ 0 });
    // Writes through a connection of its own, bypassing the program's save function, so the grid
    // has to notice a change that did not pass through its own code.
    auto outside = [](const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(UserDatabasePath().c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(db);
    };
    struct Step {
        const char* name;
        std::function<void()> change;
        std::string shownOn0315;
    };
    // Taken from the grid instead of written out, so the test does not depend on what the seed
    // holds for 15 March.
    const std::string before = textOn(2021, 3, 15);
    // The steps build on one another and must keep this order: row 9100 is added, renamed, moved
    // to the 16th, brought back and deleted. After the move and after the deletion the 15th must
    // show its first text again.
    const Step steps[] {
        { "before", [] {}, before },
        { "added", [] { addYearlyRow(9100, "测试节", 3, 15); }, "测试节1" },
        { "renamed",
            [] {
                ASSERT_TRUE(
                    SaveTovazodezadDataBase("update bmemo set title = ?1 where createtime = 9100", { "改名节" }));
            },
            "改名节1" },
        { "moved", [] { ASSERT_TRUE(SaveTovazodezadDataBase("update bmemo set sdate = 16 where createtime = 9100")); },
            before },
        { "back by another connection",
            [&] { outside("update bmemo set sdate = 15, title = '外来节' where createtime = 9100"); }, "外来节1" },
        { "deleted", [] { ASSERT_TRUE(SaveTovazodezadDataBase("delete from bmemo where createtime = 9100")); },
            before },
        { "signalled",
            [&] {
                outside("insert into bmemo(createtime,time,memo_type,title,smonth,sdate,cycle,country) "
                        "values(9200,1,5,'信号节',2,15,4,1)");
                // The earlier outside update goes without this call and must be noticed by itself;
                // here the change is announced explicitly, so both ways of refreshing are covered.
                FestivalRowsChanged();
            },
            "信号节1" },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(textOn(2021, 3, 15), step.shownOn0315);
    }
}

// The festival rows are kept in memory across a save of a memo through the memo store, which left
// them as they were; a row saved into a festival or out of one makes the next look-up read them.
TEST_F(FestivalDatabaseTest, FestivalRowsAreKeptAcrossAMemosSaveAndReadAgainForAFestivalsSave)
{
    // The rows built here share one creation second, so an update or a removal meets the record
    // that the previous step left. The start on 15 March puts them in the month that ofMarch asks
    // for.
    auto row = [](MemoType type, const std::string& title) {
        MemoInput input;
        input.createSecond = 1700000000;
        input.start = qk::dateFrom(2021, 3, 15, 9, 0);
        input.end = input.start;
        input.cycle = MemoCycle::Yearly;
        input.memoType = type;
        input.title = title;
        input.savedAt = input.start;
        auto derived = BmemoRow::derive(input);
        // The region is set after derive, since the input carries none: a festival gets region 1,
        // the one ofMarch looks up, and a memo gets 0.
        derived.country = type == MemoType::Festival ? 1 : 0;
        return derived;
    };
    auto ofMarch = [] { return UserFestivalIndex::ofMonth("1", 2021, 3, { 1, 2, 3 }); };
    auto titles = [](const UserFestivalIndex::MonthRows& month) {
        std::vector<std::string> found;
        for (const auto* festival : month.rows)
            found.push_back(festival->title);
        return found;
    };
    const auto seed = titles(ofMarch());
    // The new title is appended last and the lists are compared in order, so a saved festival must
    // also come after the seed's rows of March.
    auto with = [&](const std::string& title) {
        auto all = seed;
        all.push_back(title);
        return all;
    };
    struct Step {
        const char* name;
        std::function<BmemoStore::Result()> change;
        bool readAgain;
        std::vector<std::string> titles;
    };
    // A fresh read is expected where the row is a festival before the change, after it, or both.
    // Memo to important memo keeps the rows in memory, while memo to festival and festival to memo
    // do not. The first removal frees the creation second for the festival inserted after it.
    const Step steps[] {
        { "a memo saved", [&] { return BmemoStore::insert(row(MemoType::Memo, "午饭")); }, false, seed },
        { "the memo edited", [&] { return BmemoStore::update(row(MemoType::ImportantMemo, "晚饭")); }, false, seed },
        { "the memo made a festival", [&] { return BmemoStore::update(row(MemoType::Festival, "测试节")); }, true,
            with("测试节") },
        { "the festival renamed", [&] { return BmemoStore::updateRecord(row(MemoType::Festival, "改名节")); }, true,
            with("改名节") },
        { "the festival made a memo", [&] { return BmemoStore::update(row(MemoType::Memo, "早饭")); }, true, seed },
        { "the memo deleted", [] { return BmemoStore::remove(1700000000); }, false, seed },
        { "a festival saved", [&] { return BmemoStore::insert(row(MemoType::Festival, "新节")); }, true, with("新节") },
        { "the festival deleted", [] { return BmemoStore::remove(1700000000); }, true, seed },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        auto before = ofMarch(); // held, so its rows cannot be freed and their place reused
        ASSERT_TRUE(step.change().saved());
        auto after = ofMarch();
        // keep is compared as an identity: the same value means the look-up was answered from the
        // rows already in memory, a different one that they were read again. The titles alone
        // could not tell a needless read from none.
        EXPECT_EQ(after.keep != before.keep, step.readAgain);
        EXPECT_EQ(titles(after), step.titles);
    }
}

// Another program holding the user database keeps its memos away, not the built-in festivals: the
// grid reads them from the widget's copy of the database (the user's own rows, as last handed
// over), else from the seed the bundle ships, and from the user database again once it is free.
TEST_F(FestivalDatabaseTest, GridKeepsItsFestivalsWhileAnotherProgramHoldsTheDatabase)
{
    show({ 0 });
    // Read before row 9400 exists, so it is the text the shipped seed gives for this day. The
    // added title then tells which source answered.
    const std::string seedOn0520 = textOn(2021, 5, 20);
    addYearlyRow(9400, "小满诗会", 5, 20);
    // The seed's case has to run first: the second case makes the widget's copy, which holds row
    // 9400 and would be preferred from then on.
    struct Case {
        const char* name;
        bool widgetCopy;
        std::string shownOn0520;
    } cases[] = { { "the seed", false, seedOn0520 }, { "the widget's copy", true, "小满诗会1" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.widgetCopy) {
            ASSERT_TRUE(copyDataBaseFromMainBundleToAppGroup());
        }
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(UserDatabasePath().c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);
        // As the launch finds it: nothing read yet, the file known to be held.
        UserFestivalIndex::forget();
        DatabaseFileOf(Database::User).markHeldElsewhere();
        EXPECT_EQ(textOn(2021, 10, 1), "国庆节1");
        EXPECT_EQ(textOn(2021, 5, 4), "五四青年节1");
        EXPECT_EQ(textOn(2021, 5, 20), c.shownOn0520);
        // Ending the transaction releases the file. Nothing is forgotten or marked again before
        // the last look, so the grid has to return to the user database on its own, even after it
        // has drawn from a fallback.
        sqlite3_exec(other, "rollback", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        EXPECT_EQ(textOn(2021, 5, 20), "小满诗会1") << "once the database is free";
    }
}

TEST_F(FestivalDatabaseTest, GridShowsTheFestivalsOfTheRegionsChosenNow)
{
    // The row's country 2 is the region that the settings list at index 3; the two numberings
    // differ. Month 5 counts from 0, which makes the date 9 June.
    ASSERT_TRUE(SaveTovazodezadDataBase("insert into bmemo(createtime,time,memo_type,title,smonth,sdate,cycle,country) "
                                        "values(9300,1,5,'港区节',5,9,4,2)"));
    struct Case {
        std::vector<int> regions;
        bool hongKongDay;
    };
    // Going back to region 0 after 3 shows that an earlier choice does not linger, and the last
    // case that a second region adds its festivals to the first one's.
    const Case cases[] { { { 0 }, false }, { { 3 }, true }, { { 0 }, false }, { { 0, 3 }, true } };
    for (const auto& c : cases) {
        show(c.regions);
        EXPECT_EQ(textOn(2021, 6, 9) == "港区节1", c.hongKongDay) << c.regions.size() << " " << c.regions.back();
    }
}

TEST_F(FestivalDatabaseTest, GridReadersBesideAWriterSeeNoFailureAndTheLastWrite)
{
    show({ 0 });
    std::atomic<bool> writing { true };
    std::atomic<int> reads { 0 };
    auto reader = [&] {
        // A reader goes on while the writer works and draws at least two months in any case, so
        // the count of reads is above zero even if the writer ends before a thread starts. The
        // months go round from 1 to 12.
        for (int i = 0; writing || i < 2; ++i) {
            festivalTexts(2021, 1 + i % 12);
            ++reads;
        }
    };
    std::thread first(reader), second(reader);
    for (int i = 0; i < 60; ++i) {
        ASSERT_TRUE(SaveTovazodezadDataBase("insert or replace into bmemo(createtime,time,memo_type,title,smonth,sdate,"
                                            "cycle,country) values(9400,1,5,?1,2,15,4,1)",
            { "写入" + std::to_string(i) }));
    }
    // The readers loop for as long as this is true, so it has to be cleared before the joins,
    // which would otherwise wait forever.
    writing = false;
    first.join();
    second.join();
    EXPECT_GT(reads, 0);
    // The writer leaves titles numbered 0 to 59 under one createtime. The last is "写入59", and the
    // festival marker 1 follows it.
    EXPECT_EQ(textOn(2021, 3, 15), "写入591");
    for (const auto& line : sandbox.logLines())
        EXPECT_EQ(line.find("失败"), std::string::npos) << line;
    for (const auto& line : sandbox.logLines())
        EXPECT_FALSE(line.starts_with("SQL")) << line;
}

TEST_F(FestivalDatabaseTest, GridWithoutRegionsKeepsItsTexts)
{
    // January and April are drawn because they would hold the nines and the Qingming festivals,
    // which do not come from the festival rows alone; with no region chosen these must be absent
    // too.
    show({});
    for (const auto& text : festivalTexts(2021, 1).texts)
        EXPECT_EQ(text, "");
    for (const auto& text : festivalTexts(2021, 4).texts)
        EXPECT_EQ(text, "");
}

TEST_F(FestivalDatabaseTest, GridNinesAndTermFestivalsOnlyWithTheMainland)
{
    // The day of the month comes back as text. It is read from the same table the grid uses, so
    // the test checks the placing and the marker 6, not the date itself.
    int sanjiu = std::stoi(GetSPJIU(2021, 1, 0));
    show({ 0 });
    EXPECT_EQ(textOn(2021, 1, sanjiu), GetCaptionByKey("Sanjiu") + "6");
    auto april = festivalTexts(2020, 4).texts;
    // Index 3 is 4 April, and the Cold Food festival stands on the day before it. In 1930 Qingming
    // is expected at index 4, 5 April.
    EXPECT_EQ(april[3], "清明节1");
    EXPECT_EQ(april[2], "寒食节1");
    EXPECT_EQ(textOn(2020, 12, 21), "冬至节1");
    // No nines table before 1931; Qingming still shows.
    for (const auto& text : festivalTexts(1930, 1).texts)
        EXPECT_TRUE(text.empty() || text.back() != '6') << text;
    EXPECT_EQ(festivalTexts(1930, 4).texts[4], "清明节1");

    // The same two days are drawn again with another region alone, and both must be blank.
    show({ 3 });
    EXPECT_EQ(textOn(2021, 1, sanjiu), "");
    EXPECT_EQ(festivalTexts(2020, 4).texts[3], "");
}

TEST_F(FestivalDatabaseTest, GridLunarFestivalsSkipLeapMonthsAndTheWindowEdge)
{
    show({ 0 });
    // 1995 has a leap eighth month: the moon festival is on the ordinary 8/15 only.
    EXPECT_EQ(textOn(1995, 9, 9), "中秋节1");
    // This is the fifteenth of the leap eighth month, whose key is "+0815".
    EXPECT_EQ(textOn(1995, 10, 9), "");
    // January 1938 runs from lunar 11/30 to the new year on the 31st, a month outside the
    // queried window.
    EXPECT_EQ(textOn(1938, 1, 31), "");
    // A new year inside the window does show, so the blank day in 1938 comes from the window's
    // edge and not from the festival.
    EXPECT_EQ(textOn(2021, 2, 12), "春节1");
}

TEST_F(FestivalDatabaseTest, GridShowsTraditionalNamesOfEveryFestival)
{
    show({ 0 });
    SetQKSettingsValue("QKSettings_ZT", qk::Plist(1));
    ClearCaption();
    EXPECT_EQ(textOn(2021, 2, 12), "春節1");
    EXPECT_EQ(textOn(2021, 10, 1), "國慶節1");
}

// The rows of the seed database (shown by the grid and the day lists) and the year lists
// (compiled dictionaries and rules) must name the same festivals on the same days.
TEST_F(FestivalDatabaseTest, SeedRowsAgreeWithTheYearListsOfEveryRegion)
{
    // key asks for the year list and the compiled tables, rowRegion for the country code in the
    // rows. They are kept apart because a region's rows may be filed under another key.
    struct Region {
        std::string key;
        std::string rowRegion;
    };
    std::vector<Region> regions;
    for (const auto& region : FestivalTables::regions())
        regions.push_back({ std::string(region.key), std::string(region.rowRegionKey) });
    // Added by hand to the listed regions. If it has no compiled tables, the null check below
    // leaves its set of lunar keys empty.
    regions.push_back({ "QKGJ_YSLJ", "QKGJ_YSLJ" });

    for (const auto& region : regions) {
        std::set<std::string> lunarKeys;
        if (const auto* tables = FestivalTables::region(region.key)) {
            for (const auto& entry : tables->lunar)
                lunarKeys.emplace(entry.key);
        }
        std::int64_t code = *FestivalRegionCode(region.rowRegion);
        // From 1940 the founding years of the commemorations lie inside the walk.
        for (int year = 1940; year <= 2030; ++year) {
            // The query drops one-time rows of other years but keeps repeating rows whatever their
            // first year. Leaving out a commemoration before its founding year is thus up to
            // appendFestivalKeysOfDay, which this comparison puts to the test.
            Rows rows = SelectVireCalendarBySql(
                "select * from bmemo where memo_type=5 and country=?1 and (syear is null or cycle<>0 or syear=?2)", 35,
                { code, std::int64_t { year } });
            // Pairs of festival key and MMDD. Comparing whole pairs in both directions catches a
            // missing festival, a surplus one and one on the wrong day.
            std::set<std::pair<std::string, std::string>> expected, found;
            for (const auto& entry : GetJRInfosByCourtry(region.key, year)) {
                if (!isTableFestival(entry.keyName))
                    expected.emplace(entry.keyName, entry.valueName);
            }
            for (int month = 1; month <= 12; ++month) {
                int firstWeekIndex = getMonthWeekday(year, month);
                for (int day = 1; day <= getDayCountOfaMonth(month, year); ++day) {
                    std::vector<std::string> keys;
                    appendFestivalKeysOfDay(keys, rows, year, month, day, firstWeekIndex);
                    for (const auto& key : keys)
                        found.emplace(key, mmdd(month, day));
                }
            }
            for (const auto& entry : expected)
                EXPECT_TRUE(found.contains(entry))
                    << region.key << " " << year << " " << entry.first << " " << entry.second << " has no row";
            for (const auto& entry : found) {
                if (expected.contains(entry))
                    continue;
                // A lunar date can come twice in one solar year; the year list names one of them.
                bool secondOccurrence = lunarKeys.contains(entry.first)
                    && std::any_of(expected.begin(), expected.end(),
                        [&](const auto& listed) { return listed.first == entry.first; });
                EXPECT_TRUE(secondOccurrence) << region.key << " " << year << " " << entry.first << " " << entry.second
                                              << " is not in the year list";
            }
        }
    }
}

// Commemorations made by a law or a change of sovereignty are shown from their first year on:
// in the grid, the day lists and the year lists alike.
TEST_F(FestivalDatabaseTest, CommemorationsStartInTheirFoundingYear)
{
    // kept is the answer expected from the grid, the day list and the year list alike. The grid
    // takes the settings index, the year list the region key.
    struct Case {
        int region; // settings index
        const char* regionKey;
        int year, month, day;
        const char* key;
        bool kept;
    };
    // Most entries stand in pairs around a first year, such as 1998 and 1999 for the same day.
    // Where a festival follows a weekday the date moves with the year, so a wrong date would make
    // a false entry pass without testing anything.
    const Case cases[] {
        { 0, "QKGJ_CN", 1987, 12, 20, "AMHGREstablishmentDay", false },
        { 0, "QKGJ_CN", 1987, 12, 13, "GuoJGJR", false },
        { 0, "QKGJ_CN", 1998, 12, 20, "AMHGREstablishmentDay", false },
        { 0, "QKGJ_CN", 1999, 12, 20, "AMHGREstablishmentDay", true },
        { 0, "QKGJ_CN", 2000, 12, 20, "AMHGREstablishmentDay", true },
        { 0, "QKGJ_CN", 2013, 12, 13, "GuoJGJR", false },
        { 0, "QKGJ_CN", 2014, 12, 13, "GuoJGJR", true },
        { 0, "QKGJ_CN", 2013, 9, 3, "ZGKangZSLR", false },
        { 0, "QKGJ_CN", 2015, 9, 3, "ZGKangZSLR", true },
        { 0, "QKGJ_CN", 1996, 7, 1, "XGHGREstablishmentDay", false },
        { 0, "QKGJ_CN", 1997, 7, 1, "XGHGREstablishmentDay", true },
        { 0, "QKGJ_CN", 1984, 9, 10, "JSJTeachersDay", false },
        { 0, "QKGJ_CN", 1985, 9, 10, "JSJTeachersDay", true },
        { 3, "QKGJ_HK", 1990, 7, 1, "XGHGREstablishmentDay", false },
        { 10, "QKGJ_AM", 1987, 12, 20, "AMHGREstablishmentDay", false },
        { 10, "QKGJ_AM", 2000, 12, 20, "AMHGREstablishmentDay", true },
        { 6, "QKGJ_USA", 1985, 1, 21, "MDLDJRBirthdayofMartinLutherKingJr", false }, // a third Monday
        { 6, "QKGJ_USA", 1986, 1, 20, "MDLDJRBirthdayofMartinLutherKingJr", true },
    };
    for (const auto& c : cases) {
        // GetJrRi is given no region, so the choice made here governs the day list as well as the
        // grid.
        show({ c.region });
        const std::string where = std::string(c.regionKey) + " " + std::to_string(c.year) + " " + c.key;
        const std::string caption = GetCaptionByKey(c.key);
        // Equality is compared with kept, so a day that must not show this festival may be blank
        // or show another one.
        EXPECT_EQ(textOn(c.year, c.month, c.day) == caption + "1", c.kept) << where << " in the grid";
        auto dayKeys = GetJrRi(c.year, c.month, c.day, getMonthWeekday(c.year, c.month));
        EXPECT_EQ(std::find(dayKeys.begin(), dayKeys.end(), c.key) != dayKeys.end(), c.kept) << where << " that day";
        auto listed = GetJRInfosByCourtry(c.regionKey, c.year);
        bool inList = std::any_of(listed.begin(), listed.end(),
            [&](const auto& entry) { return entry.keyName == c.key && entry.valueName == mmdd(c.month, c.day); });
        EXPECT_EQ(inList, c.kept) << where << " in the year list";
    }
}

// A database made before the rows carried first years keeps showing its yearly rows every year.
TEST_F(FestivalDatabaseTest, YearlyRowsWithoutFirstYearShowEveryYear)
{
    show({ 0 });
    // Clearing the first year of the repeating festival rows makes 20 December 1987 show the
    // commemoration that the same row, with its year, holds back until 1999.
    ASSERT_TRUE(SaveTovazodezadDataBase("update bmemo set syear=null where cycle<>0 and memo_type=5"));
    EXPECT_EQ(textOn(1987, 12, 20), GetCaptionByKey("AMHGREstablishmentDay") + "1");
    EXPECT_EQ(textOn(2000, 12, 20), GetCaptionByKey("AMHGREstablishmentDay") + "1");
}

TEST_F(FestivalDatabaseTest, GridAgreesWithTheYearListsOfEveryShownRegion)
{
    // Region index of the settings → key of the yearly lists.
    const std::pair<int, const char*> regions[] { { 0, "QKGJ_CN" }, { 1, "QKGJ_FJ" }, { 2, "QKGJ_YSLJ" },
        { 3, "QKGJ_HK" }, { 4, "QKGJ_TW" }, { 5, "QKGJ_XJP" }, { 6, "QKGJ_USA" }, { 7, "QKGJ_ENG" }, { 8, "QKGJ_ADLY" },
        { 9, "QKGJ_JND" }, { 10, "QKGJ_AM" }, { 11, "QKGJ_MLXY" }, { 12, "QKGJ_GJ" } };
    for (int year : { 2015, 2024 }) {
        for (const auto& [index, key] : regions) {
            show({ index });
            std::set<std::string> lunarKeys;
            if (const auto* tables = FestivalTables::region(key)) {
                for (const auto& entry : tables->lunar)
                    lunarKeys.emplace(entry.key);
            }
            std::map<std::string, std::set<std::string>> listed; // MMDD → keys
            for (const auto& entry : GetJRInfosByCourtry(key, year)) {
                if (!isTableFestival(entry.keyName))
                    listed[entry.valueName].insert(entry.keyName);
            }
            for (int month = 1; month <= 12; ++month) {
                auto texts = festivalTexts(year, month).texts;
                for (std::size_t i = 0; i < texts.size(); ++i) {
                    std::string date = mmdd(month, int(i) + 1);
                    const std::string& text = texts[i];
                    // A blank day is wrong if the year list has a festival for it. A day holding a
                    // nines text passes without a look at the list, since that text is no festival
                    // name.
                    if (text.empty() || text.back() == '6') {
                        EXPECT_FALSE(listed.contains(date) && text.empty()) << key << " " << year << " " << date;
                        continue;
                    }
                    // The grid holds captions, so the one-character marker is cut off and the name
                    // turned back into its key before it can be compared with the list.
                    std::string name = text.substr(0, text.size() - 1);
                    std::string festival = GetCaptionByValue(name);
                    if (isTableFestival(festival))
                        continue;
                    // A lunar date that comes twice in the year is listed once.
                    bool secondOccurrence = lunarKeys.contains(festival)
                        && std::any_of(listed.begin(), listed.end(),
                            [&](const auto& day) { return day.second.contains(festival); });
                    // Looking up an unlisted date adds an empty set to the map. That changes no
                    // later result, because each date is visited once and an empty set contains no
                    // festival.
                    EXPECT_TRUE(listed[date].contains(festival) || secondOccurrence)
                        << key << " " << year << " " << date << " " << name;
                }
            }
        }
    }
}

namespace {

using Writer = void (*)(const std::vector<std::string>&, std::vector<std::string>&, const std::string&,
    const std::string&, int month, int firstWeekIndex);

// Some region writers take no month. This wraps such a writer in a function of the common
// six-parameter form and drops the month, so one table can hold both kinds. The writer is a
// template argument, which makes each wrapper a plain function that a pointer can refer to.
template <void (*Write)(
    const std::vector<std::string>&, std::vector<std::string>&, const std::string&, const std::string&, int)>
void withoutMonth(const std::vector<std::string>& keys, std::vector<std::string>& texts, const std::string& minGL,
    const std::string& maxGL, int, int firstWeekIndex)
{
    Write(keys, texts, minGL, maxGL, firstWeekIndex);
}

// The month's grid keys and empty texts, written by one region's writer.
std::vector<std::string> writtenBy(Writer write, int year, int month)
{
    // Drawn for its lunar keys; the texts are blanked again so that nothing the full festival
    // writer put there can be taken for the work of the single writer.
    Month grid = festivalTexts(year, month);
    grid.texts.assign(grid.texts.size(), "");
    int days = int(grid.texts.size());
    // The first and last day go in as MMDD bounds, "0601" and "0630" for June, with the first
    // weekday reduced by one as for the full writer.
    write(grid.keys, grid.texts, mmdd(month, 1), mmdd(month, days), month, getMonthWeekday(year, month) - 1);
    return grid.texts;
}

} // namespace

// The weekday rules are checked on dates that could slip by a week, such as a last Monday or a
// fourth Thursday. The Canadian date, 25 May 2026, is itself a Monday, so the rule has to count
// the 25th.
TEST_F(FestivalDatabaseTest, RegionWritersPutDictionaryAndWeekdayFestivalsOnTheirDays)
{
    struct Case {
        const char* what;
        Writer write;
        int year, month, day;
        const char* key; // empty: the day stays empty
        const char* marker;
    } cases[] = {
        { "mainland solar", withoutMonth<AddCNJRToArray>, 2024, 6, 1, "ETJChildrensDay", "1" },
        { "mainland lunar", withoutMonth<AddCNJRToArray>, 2024, 9, 17, "ZQJMoonFestival", "1" },
        { "mainland, a leap month's day", withoutMonth<AddCNJRToArray>, 2023, 3, 23, "", "" },
        { "Hong Kong", withoutMonth<AddHKJRToArray>, 2024, 7, 1, "XGHGREstablishmentDay", "1" },
        { "Buddhist lunar", withoutMonth<AddFJJRToArray>, 2024, 5, 15, "FDJTheBuddhasBirthday", "1" },
        { "Malaysia", withoutMonth<AddMLXYJRToArray>, 2024, 8, 31, "MLXYGQIndependenceDay", "1" },
        { "Taiwan", withoutMonth<AddTWJRToArray>, 2024, 10, 10, "TWGQNationalDay", "1" },
        { "Macau", withoutMonth<AddAMJRToArray>, 2024, 12, 20, "AMHGREstablishmentDay", "1" },
        { "Singapore first Friday", AddXJPJRToArray, 2024, 10, 4, "XJPETJCHILDRENDAY", "1" },
        { "Singapore keeps Mother's Day out", AddXJPJRToArray, 2024, 5, 12, "", "" },
        { "United Kingdom last Monday", AddENGJRToArray, 2023, 5, 29, "JCYHJRSpringBankHoliday", "1" },
        { "Australia second Monday", AddADLYJRToArray, 2024, 6, 10, "NWSRQueensBirthday", "1" },
        { "Canada Monday before the 25th", AddJNDJRToArray, 2026, 5, 25, "WDLYRVictoriaDay", "1" },
        { "United States fourth Thursday", AddUSAJRToArray, 2024, 11, 28, "GEJThanksgivingDay", "1" },
        { "United States solar", AddUSAJRToArray, 2024, 7, 4, "DLRIndependenceDay", "1" },
        { "world day, no marker", AddWorldJRToArray, 2024, 3, 22, "SJSRWorldWaterDay", "" },
        { "world last Sunday", AddWorldJRToArray, 2024, 1, 28, "GJMFJFeastval", "" },
        { "world second Wednesday", AddWorldJRToArray, 2024, 10, 9, "GJJZRFeastval", "" },
    };
    for (const auto& c : cases) {
        auto texts = writtenBy(c.write, c.year, c.month);
        std::string expected = *c.key ? GetCaptionByKey(c.key) + c.marker : "";
        // A key without a caption would leave the expected text blank for the world days, which
        // carry no marker, and a day nobody wrote to would then pass.
        ASSERT_FALSE(*c.key && GetCaptionByKey(c.key).empty()) << c.what;
        EXPECT_EQ(texts[std::size_t(c.day - 1)], expected) << c.what;
    }
}

// Needs no database: the rows are handed over directly, keyed by the day as text, with the title
// in column 3.
TEST(QKGlobalFestivals, RowsByDayWriteTheirTitles)
{
    std::vector<std::string> texts(30, "初一");
    std::vector<std::string> row(34, "");
    row[3] = "生日";
    // Day 3 goes to index 2 and replaces the text there, with the marker added. Days 31 and 0 lie
    // outside the 30 texts and must be skipped, since writing them would reach past the array.
    setJieRiToArray({ { "3", row }, { "31", row }, { "0", row } }, texts, 4);
    EXPECT_EQ(texts[2], "生日1");
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "生日1"), 1) << "days outside the month are passed over";
}
