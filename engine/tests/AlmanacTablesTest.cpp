#include "engine/AlmanacTables.h"

#include "testing/SandboxGuard.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using namespace std::chrono;

class AlmanacTablesTest : public ::testing::Test {
protected:
    AlmanacTablesTest()
    {
        AlmanacTables::forget();
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open((sandbox.bundle() + "/data.sqlite3").c_str(), &db), SQLITE_OK);
        EXPECT_EQ(
            sqlite3_exec(db,
                "CREATE TABLE JYDATA (JYDATE TEXT, JC INTEGER, GZ TEXT, RI INTEGER, YB INTEGER, JI TEXT, YI TEXT);"
                "INSERT INTO JYDATA VALUES ('20240101', 4, '665024', 52, 0, '8D', 'Ha'),"
                " ('20240103', 6, '665046', 54, 0, '', '9'), ('2024013', 1, 'x', 1, 1, '', '');"
                "CREATE TABLE TGDZYJ (id INTEGER, diyi INTEGER, dier INTEGER, yi TEXT, ji TEXT);"
                "INSERT INTO TGDZYJ VALUES (1, 4, 52, '祭祀  沐浴 ', '诸事不宜'), (2, 4, 52, '后来', '后来'),"
                " (3, 12, 0, '越界', '越界');"
                "CREATE TABLE TGDZYJT (id INTEGER, diyi INTEGER, dier INTEGER, yi TEXT, ji TEXT);"
                "INSERT INTO TGDZYJT VALUES (1, 4, 52, '祭祀 沐浴', '諸事不宜');"
                "CREATE TABLE DailyWords (id INTEGER PRIMARY KEY, time TEXT, words TEXT, source TEXT);"
                "INSERT INTO DailyWords VALUES (1, '0523', '小满', 'a'), (2, '1231', '岁末', 'b'), (3, '5 23', '坏', "
                "'c');"
                "CREATE TABLE DailyWordsT (id INTEGER PRIMARY KEY, time TEXT, words TEXT, source TEXT);"
                "INSERT INTO DailyWordsT VALUES (1, '0523', '小滿', 'a');"
                "CREATE TABLE VaRirT (id INTEGER PRIMARY KEY, gz INTEGER, sc INTEGER, yi TEXT, ji TEXT);"
                "INSERT INTO VaRirT VALUES (1, 11, 2, '丑二', ''), (2, 10, 0, '子', ''), (3, 12, 2, '丑一', ''),"
                " (4, 20, 0, '别日', ''), (5, 19, 1, '寅', '忌');"
                "CREATE TABLE VaRirTT (id INTEGER PRIMARY KEY, gz INTEGER, sc INTEGER, yi TEXT, ji TEXT);"
                "INSERT INTO VaRirTT VALUES (1, 10, 0, '子時', '');",
                nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);
    }
    ~AlmanacTablesTest() override { AlmanacTables::forget(); }

    qk::SandboxGuard sandbox;
};

TEST_F(AlmanacTablesTest, DaysComeByDateAndOnlyForRowsOfTheTable)
{
    struct Case {
        sys_days date;
        int officer; // -1: no row
        int dayPillar;
        const char* suitableCodes;
    };
    const Case cases[] {
        { year(2024) / 1 / 1, 4, 52, "Ha" },
        { year(2024) / 1 / 3, 6, 54, "9" },
        { year(2024) / 1 / 2, -1, 0, "" }, // a gap inside the table
        { year(2023) / 12 / 31, -1, 0, "" },
        { year(2024) / 1 / 4, -1, 0, "" },
    };
    for (const auto& c : cases) {
        auto day = AlmanacTables::day(c.date);
        SCOPED_TRACE(c.date.time_since_epoch().count());
        if (c.officer < 0) {
            EXPECT_FALSE(day);
            continue;
        }
        ASSERT_TRUE(day);
        EXPECT_EQ(day->officer, c.officer);
        EXPECT_EQ(day->dayPillar, c.dayPillar);
        EXPECT_EQ(day->suitableCodes, c.suitableCodes);
    }
    EXPECT_EQ(AlmanacTables::day(year(2024) / 1 / 1)->pillars, "665024");
}

TEST_F(AlmanacTablesTest, ActivitiesAreTheFirstRowOfTheirPairSplitIntoWords)
{
    auto simplified = AlmanacTables::activities(4, 52, AlmanacTables::Script::Simplified);
    ASSERT_TRUE(simplified);
    EXPECT_EQ(simplified->row, (std::vector<std::string> { "1", "4", "52", "祭祀  沐浴 ", "诸事不宜" }));
    EXPECT_EQ(simplified->suitable, (std::vector<std::string> { "祭祀", "沐浴" }));
    EXPECT_EQ(simplified->avoided, (std::vector<std::string> { "诸事不宜" }));
    auto traditional = AlmanacTables::activities(4, 52, AlmanacTables::Script::Traditional);
    ASSERT_TRUE(traditional);
    EXPECT_EQ(traditional->avoided, (std::vector<std::string> { "諸事不宜" }));
    EXPECT_FALSE(AlmanacTables::activities(5, 52, AlmanacTables::Script::Simplified));
    EXPECT_FALSE(AlmanacTables::activities(12, 0, AlmanacTables::Script::Simplified));
}

TEST_F(AlmanacTablesTest, SayingsComeByMonthAndDayInEitherScript)
{
    using Script = AlmanacTables::Script;
    struct Case {
        int month, day;
        Script script;
        const char* words;
    } cases[] = {
        { 5, 23, Script::Simplified, "小满" },
        { 5, 23, Script::Traditional, "小滿" },
        { 12, 31, Script::Simplified, "岁末" },
        { 12, 31, Script::Traditional, "" },
        { 5, 24, Script::Simplified, "" },
        { 13, 1, Script::Simplified, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(AlmanacTables::dailyWords(c.month, c.day, c.script), c.words) << c.month << "-" << c.day;
}

TEST_F(AlmanacTablesTest, DoubleHoursOfADayNumberComeInTheOrderOfTheirHour)
{
    using Rows = AlmanacTables::Rows;
    // gz / 10 is the day number; rows of one hour keep the table's order.
    EXPECT_EQ(*AlmanacTables::doubleHours(1, AlmanacTables::Script::Simplified),
        (Rows { { "2", "10", "0", "子", "" }, { "5", "19", "1", "寅", "忌" }, { "1", "11", "2", "丑二", "" },
            { "3", "12", "2", "丑一", "" } }));
    EXPECT_EQ(
        *AlmanacTables::doubleHours(1, AlmanacTables::Script::Traditional), (Rows { { "1", "10", "0", "子時", "" } }));
    EXPECT_TRUE(AlmanacTables::doubleHours(3, AlmanacTables::Script::Simplified)->empty());
}

TEST_F(AlmanacTablesTest, AnotherBundleIsReadAfresh)
{
    ASSERT_TRUE(AlmanacTables::day(year(2024) / 1 / 1));
    qk::SandboxGuard other;
    EXPECT_FALSE(AlmanacTables::day(year(2024) / 1 / 1)) << "the new bundle has no reference database";
}

} // namespace
