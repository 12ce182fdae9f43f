// The day lists under a week strip without their pages: the week arithmetic, the history list's
// sections over table HistoryDataBase, the recipe days and the favourites store.
#include "engine/QKGlobalFiles.h"
#include "info/DayListWeeks.h"
#include "info/HaoDouShouCang.h"
#include "info/RecipeDays.h"
#include "info/TodayHistoryList.h"
#include "info/WebHistoryViewController.h"
#include "platform/foundation/JsonPlist.h"
#include "platform/foundation/Sandbox.h"
#include "platform/net/ServiceURLs.h"
#include "testing/SandboxGuard.h"
#include "userdata/HistoryDataBase.h"
#include "userdata/QKGlobalDatabase.h"

#include <gtest/gtest.h>

namespace {

using qk::CivilDate;
using namespace DayListWeeks;

TEST(DayListWeeks, AWeekRunsSundayToSaturdayInCivilDays)
{
    struct Case {
        CivilDate date;
        CivilDate sunday;
        int column;
    };
    const Case cases[] = {
        { { 2025, 2, 28 }, { 2025, 2, 23 }, 6 }, // a Friday
        { { 2025, 2, 23 }, { 2025, 2, 23 }, 1 }, // a Sunday shows its own week
        { { 2025, 3, 1 }, { 2025, 2, 23 }, 7 }, // a Saturday the week six days before
        { { 2025, 1, 1 }, { 2024, 12, 29 }, 4 }, // across the year's end
        { { 2024, 3, 31 }, { 2024, 3, 31 }, 1 }, // a day on which clocks change in Europe
    };
    for (const auto& c : cases) {
        Week week = weekOf(c.date);
        EXPECT_EQ(week[0], c.sunday);
        EXPECT_EQ(week[6], qk::addDays(c.sunday, 6));
        EXPECT_EQ(columnOf(c.date), c.column);
        EXPECT_EQ(columnIn(week, c.date), c.column);
    }
    EXPECT_EQ(columnIn(weekOf({ 2025, 2, 28 }), { 2025, 3, 2 }), 0);
}

TEST(DayListWeeks, TheStripTurnsAWeekAtATimeAndRestsOnItsMiddlePage)
{
    Cycle cycle = Cycle::around({ 2024, 12, 25 });
    EXPECT_EQ(cycle.anchors[0], (CivilDate { 2024, 12, 18 }));
    EXPECT_EQ(cycle.weekOnPage(2)[0], (CivilDate { 2024, 12, 29 }));
    cycle.turn(2);
    EXPECT_EQ(cycle.anchors, (std::array<CivilDate, 3> { { { 2024, 12, 25 }, { 2025, 1, 1 }, { 2025, 1, 8 } } }));
    cycle.turn(1);
    EXPECT_EQ(cycle.shown(), (CivilDate { 2025, 1, 1 }));
    cycle.turn(0);
    cycle.turn(0);
    EXPECT_EQ(cycle.anchors, (std::array<CivilDate, 3> { { { 2024, 12, 11 }, { 2024, 12, 18 }, { 2024, 12, 25 } } }));

    // Where the pager rests: floor((x - w/2) / w) + 1.
    EXPECT_EQ(pageAt(0, 320), 0);
    EXPECT_EQ(pageAt(320, 320), 1);
    EXPECT_EQ(pageAt(479, 320), 1);
    EXPECT_EQ(pageAt(640, 414), 2);
    // The circle is centred on its column; column 0 is out of sight.
    EXPECT_DOUBLE_EQ(circleX(320, 1), 320.0 / 14 - 16);
    EXPECT_DOUBLE_EQ(circleX(414, 7) + 16, 414 - 414.0 / 14);
    EXPECT_LT(circleX(320, 0) + 32, 0);
}

TEST(DayListWeeks, DayTextsBecomeDatesOnTheStrip)
{
    struct Case {
        std::string text;
        int year;
        std::optional<CivilDate> date;
    };
    const Case cases[] = {
        { "0228", 2025, CivilDate { 2025, 2, 28 } },
        { "0101", 2025, CivilDate { 2025, 1, 1 } },
        { "1231", 2025, CivilDate { 2025, 12, 31 } },
        // 29 February of a common year goes to the nearest leap year, the earlier on a tie.
        { "0229", 2025, CivilDate { 2024, 2, 29 } },
        { "0229", 2026, CivilDate { 2024, 2, 29 } },
        { "0229", 2027, CivilDate { 2028, 2, 29 } },
        { "0229", 2024, CivilDate { 2024, 2, 29 } },
        { "0230", 2024, std::nullopt },
        { "1301", 2024, std::nullopt },
        { "228", 2024, std::nullopt },
        { "02a8", 2024, std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(dateOfMonthDay(c.text, c.year), c.date) << c.text << " " << c.year;
    EXPECT_EQ(dateOfKey("20240229"), (CivilDate { 2024, 2, 29 }));
    EXPECT_EQ(dateOfKey("20250229"), std::nullopt);
    EXPECT_EQ(dateOfKey("2025022"), std::nullopt);
    EXPECT_EQ(keyText({ 2025, 3, 9 }), "20250309");
    EXPECT_EQ(monthDayText({ 2025, 3, 9 }), "0309");
}

TEST(DayListWeeks, AScrollRequestFindsASectionOrNone)
{
    const std::vector<long long> days { 101, 228, 301, 1231 };
    EXPECT_EQ(sectionFor(days, 228), 1);
    EXPECT_EQ(sectionFor(days, 229), 2); // a day without rows scrolls to the next day that has some
    EXPECT_EQ(sectionFor(days, 100), 0);
    // Nothing on or after the day: the last day, never a section that does not exist.
    EXPECT_EQ(sectionFor({ 101, 228 }, 1001), 1);
    EXPECT_EQ(sectionFor({}, 1001), std::nullopt);
}

TEST(DayListWeeks, TheYearsWrapNeverCountsAsLeavingTheWeek)
{
    struct Case {
        int day, edge;
        bool before, reached;
    };
    const Case cases[] = {
        { 1228, 1229, true, false },
        { 102, 1229, false, false }, // January after a December Sunday
        { 1229, 1229, false, true },
        { 1230, 103, false, false }, // December before a January Saturday
        { 103, 103, false, true },
        { 104, 103, false, true },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(beforeWeek(c.day, c.edge), c.before) << c.day << " " << c.edge;
        EXPECT_EQ(reachedWeekEnd(c.day, c.edge), c.reached) << c.day << " " << c.edge;
    }
}

class DayListStoresTest : public ::testing::Test {
protected:
    DayListStoresTest() { QKGlobal::ResetFileCaches(); }
    ~DayListStoresTest() override
    {
        QKGlobal::CloseDataBase();
        QKGlobal::ResetFileCaches();
    }

    qk::SandboxGuard sandbox { { .bundle = qk::builtBundle() } };
};

HistoryEntry entry(std::int64_t id, const std::string& day, std::int64_t weight)
{
    return { id, day, "title" + std::to_string(id), "content", "page" + std::to_string(id), "", weight };
}

TEST_F(DayListStoresTest, HistoryRowsAreAddressedFromTheEarlierDaysCounts)
{
    qk::files::copy(qk::builtBundle() + "/vazodezad.db", QKGlobal::UserDatabasePath());
    TodayHistoryList list;
    list.load(); // before the first download there is no table
    EXPECT_EQ(list.numberOfSections(), 0);
    EXPECT_EQ(list.entry(0, 0), nullptr);

    std::vector<HistoryEntry> entries { entry(1, "0228", 0), entry(2, "0228", 5), entry(3, "0228", 1) };
    for (int i = 0; i < 7; ++i)
        entries.push_back(entry(10 + i, "0301", i == 5 ? 9 : 0));
    ASSERT_TRUE(HistoryDataBase::checkHistoryDataBaseExisitORDataIsNew(entries));
    list.load();
    ASSERT_EQ(list.numberOfSections(), 2);
    EXPECT_EQ(list.sectionValues(), (std::vector<long long> { 228, 301 }));
    ASSERT_EQ(list.numberOfRowsInSection(0), 3);
    ASSERT_EQ(list.numberOfRowsInSection(1), 7);
    // Within a day the weightiest entry comes first.
    EXPECT_EQ((*list.entry(0, 0))[0], "2");
    EXPECT_EQ((*list.entry(0, 1))[0], "3");
    EXPECT_EQ((*list.entry(1, 0))[0], "15");

    // Row 5 of the second day, after a first day of 3 rows, is row 8 of the whole list.
    EXPECT_EQ(list.returnDataIndexqueryGroupArray(1), 3);
    EXPECT_EQ(list.entry(1, 5), &list.dataHistoryArray()[8]);
    EXPECT_EQ(list.entry(1, 7), nullptr);
    EXPECT_EQ(list.dataHistoryArray()[0].size(), 7u);
}

TEST_F(DayListStoresTest, RecipeDaysSkipRecordsThatCannotBeShownAndSortByDay)
{
    qk::Plist store = qk::plistFromJson(*qk::parseJson(R"({
        "20240201": [{"Title": "A", "Url": "u1"}, {"Title": "no address"}, {"Url": "no title"}, "text"],
        "20240131": [{"Title": "B", "Url": "u2", "Cover": "c"}],
        "20231231": [{"Title": "C", "Url": "u3"}],
        "20240301": [{"Title": ""}],
        "2024-03-02": [{"Title": "D", "Url": "u4"}],
        "20240230": [{"Title": "E", "Url": "u5"}]
    })"));
    ASSERT_EQ(store.type(), qk::Plist::Type::Dictionary);
    EXPECT_EQ(RecipeDays::sortedKeys(store), (std::vector<std::string> { "20231231", "20240131", "20240201" }));
    auto recipes = RecipeDays::recipesOf(store, "20240201");
    ASSERT_EQ(recipes.size(), 1u);
    EXPECT_EQ(recipes[0].get("Url").string(), "u1");
    EXPECT_TRUE(RecipeDays::recipesOf(store, "20990101").empty());

    EXPECT_EQ(RecipeDays::heartTitle(3, 12), "3&*&12");
    EXPECT_EQ(RecipeDays::sectionAndRow("3&*&12"), (std::pair { 3, 12 }));
    for (const char* bad : { "", "3&*&", "&*&1", "3-12", "x&*&1", "-1&*&2" })
        EXPECT_EQ(RecipeDays::sectionAndRow(bad), std::nullopt) << bad;
}

TEST_F(DayListStoresTest, FavouritesAreKeptByDayAndTakenOutByAddress)
{
    HaoDouShouCang::isFileExsite();
    ASSERT_TRUE(qk::files::exists(HaoDouShouCang::path()));
    EXPECT_EQ(HaoDouShouCang::load().size(), 0u);

    auto record = [](const std::string& url) {
        qk::Plist r = qk::Plist::dictionary();
        r.set("Title", "dish " + url);
        r.set("Url", url);
        r.set("Ingt", "x");
        r.set("extra", "kept whole");
        return r;
    };
    ASSERT_TRUE(HaoDouShouCang::add("20240611", record("u1")));
    ASSERT_TRUE(HaoDouShouCang::add("20240611", record("u2")));
    ASSERT_TRUE(HaoDouShouCang::add("20240612", record("u1")));
    EXPECT_EQ(HaoDouShouCang::favouriteUrls(), (std::set<std::string> { "u1", "u2" }));
    EXPECT_EQ(HaoDouShouCang::load().get("20240611").at(0).get("extra").string(), "kept whole");

    // Taking out looks only under the given day.
    ASSERT_TRUE(HaoDouShouCang::takeOut("20240611", "u1"));
    EXPECT_EQ(HaoDouShouCang::favouriteUrls(), (std::set<std::string> { "u1", "u2" }));
    EXPECT_EQ(HaoDouShouCang::load().get("20240611").size(), 1u);
    // The day's only favourite taken out: the day's key goes.
    ASSERT_TRUE(HaoDouShouCang::takeOut("20240612", "u1"));
    EXPECT_FALSE(HaoDouShouCang::load().contains("20240612"));
    EXPECT_EQ(HaoDouShouCang::favouriteUrls(), (std::set<std::string> { "u2" }));
    // An address that is not there changes nothing.
    ASSERT_TRUE(HaoDouShouCang::takeOut("20240611", "nowhere"));
    EXPECT_EQ(HaoDouShouCang::load().get("20240611").size(), 1u);
}

TEST_F(DayListStoresTest, ADamagedFavouritesFileIsKeptAsideNotOverwritten)
{
    ASSERT_TRUE(qk::files::write(HaoDouShouCang::path(), "not a property list"));
    EXPECT_TRUE(HaoDouShouCang::favouriteUrls().empty());
    qk::Plist r = qk::Plist::dictionary();
    r.set("Title", "t");
    r.set("Url", "u");
    ASSERT_TRUE(HaoDouShouCang::add("20240611", r));
    EXPECT_EQ(HaoDouShouCang::favouriteUrls(), (std::set<std::string> { "u" }));
    bool keptAside = false;
    for (const auto& name : qk::files::list(qk::Sandbox::documents()))
        keptAside |= name != "HaoDouShouCang.plist" && name.starts_with("HaoDouShouCang");
    EXPECT_TRUE(keptAside);
}

} // namespace

namespace {

TEST_F(DayListStoresTest, EveryDayOfTheYearHasItsPartnerPageAndTheDayTextIsBound)
{
    qk::ServiceURLs::setBase(qk::Service::Partners, "http://partner.example/base");
    EXPECT_EQ(QKGlobal::SelectDataBySql("select count(*), count(distinct date) from HistoryTodayBaiDu", 2).at(0),
        (QKGlobal::Row { "366", "366" }));
    struct Case {
        std::string day, address;
    };
    const Case cases[] = {
        { "0101", "http://partner.example/base/history/today.html?date=0101" },
        { "1231", "http://partner.example/base/history/today.html?date=1231" },
        { "0229", "http://partner.example/base/history/today.html?date=0229" },
        { "0230", "" }, // no such day: no page, nothing to load
        { "0101' or '1'='1", "" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(WebHistoryViewController::addressOfDay(c.day), c.address) << c.day;
    qk::ServiceURLs::reset();
}

} // namespace
