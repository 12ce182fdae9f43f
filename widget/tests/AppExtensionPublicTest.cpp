#include "widget/AppExtensionPublic.h"
#include "widget/tests/WidgetFixture.h"

#include "engine/QKGlobalDateHelpers.h"
#include "engine/QKGlobalDayFestivals.h"
#include "platform/foundation/Sandbox.h"
#include "userdata/SQLiteDatabase.h"
#include "userdata/WidgetHandOver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

TEST(AppExtensionPublicShiChen, EachHourHasItsDoubleHour)
{
    qk::TimeZoneGuard zone("Asia/Shanghai");
    struct Case {
        int hour;
        const char* name;
    };
    for (auto c :
        { Case { 23, "子时" }, Case { 0, "子时" }, Case { 1, "丑时" }, Case { 2, "丑时" }, Case { 11, "午时" },
            Case { 12, "午时" }, Case { 13, "未时" }, Case { 20, "戌时" }, Case { 21, "亥时" }, Case { 22, "亥时" } }) {
        qk::Date at = QKGlobal::localDate(2020, 5, 23, c.hour, 59);
        EXPECT_EQ(AppExtensionPublic::getShiChen(at), c.name) << c.hour;
    }
}

class AppExtensionPublicTest : public ::testing::Test {
protected:
    WidgetFixture fixture;
};

// The region list comes from another program: only codes reach the statement.
TEST_F(AppExtensionPublicTest, CountryIsReadAsCodesOnly)
{
    struct Case {
        const char* country; // null: missing
        const char* clause;
    };
    for (auto c : { Case { "1,2,100,", "and bmemo.country in (1,2,100)" }, Case { nullptr, "and bmemo.country in (1)" },
             Case { "", "and bmemo.country in (1)" }, Case { "1);drop table bmemo;--", "and bmemo.country in (1)" },
             Case { "1,2", "and bmemo.country in (1)" }, Case { ",", "and bmemo.country in (1)" },
             Case { "99999999999999999999,", "and bmemo.country in (1)" } }) {
        fixture.setSuite("COUNTRY", c.country ? qk::Plist(c.country) : qk::Plist());
        auto query = QKGlobal::dayFestivalRowsQuery(2020, 5, 10, AppExtensionPublic::countryCodes());
        EXPECT_NE(query.sql.find(c.clause), std::string::npos) << (c.country ? c.country : "(missing)") << "\n"
                                                               << query.sql;
    }
}

TEST_F(AppExtensionPublicTest, FestivalRowsOfTheHandedOverRegions)
{
    // Mother's Day: the second Sunday of May.
    fixture.addFestival({ .title = "母亲节", .country = 1, .cycle = 7, .month = 5, .weekOfMonth = 2, .dayOfWeek = 1 });
    fixture.addFestival({ .title = "世界水日", .country = 2, .cycle = 4, .month = 5, .day = 10 });
    fixture.handOver();
    fixture.setSuite("COUNTRY", "1,");

    auto titles = [](int day) {
        std::vector<std::string> found;
        for (const auto& row : AppExtensionPublic::getSqlArray(2020, 5, day)) {
            EXPECT_EQ(row.size(), 35u);
            found.push_back(row[3]);
        }
        return found;
    };
    EXPECT_EQ(titles(10), std::vector<std::string> { "母亲节" });
    EXPECT_TRUE(titles(3).empty());

    fixture.setSuite("COUNTRY", "1,2,");
    auto both = titles(10);
    std::sort(both.begin(), both.end());
    EXPECT_EQ(both, (std::vector<std::string> { "世界水日", "母亲节" }));
    // The keys of the day, found back from the titles in the widget's captions.
    auto keys = AppExtensionPublic::GetJrRi(2020, 5, 10, QKGlobal::getMonthWeekday(2020, 5));
    EXPECT_NE(std::find(keys.begin(), keys.end(), "MQJMothersDay"), keys.end());
}

TEST_F(AppExtensionPublicTest, ReadersGiveTextsForNullsAndNeverWrite)
{
    fixture.addMemo({ .title = "", .content = "无题", .nullTitle = true });
    fixture.handOver();
    auto rows = AppExtensionPublic::SelectVireCalendarBySql("select * from bmemo", 37);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][3], "");
    EXPECT_EQ(rows[0][4], "无题");

    // Only reads: a change through the reader does not land.
    AppExtensionPublic::SelectVireCalendarBySql("delete from bmemo", 1);
    EXPECT_EQ(AppExtensionPublic::SelectVireCalendarBySql("select count(*) from bmemo", 1)[0][0], "1");

    auto words
        = AppExtensionPublic::SelectExtensionDataBySql("select * from DailyWords where time = ?1", 3, { "0523" });
    ASSERT_EQ(words.size(), 1u);
    EXPECT_FALSE(words[0][2].empty());

    // No container copy: no rows, no file made.
    std::filesystem::remove(WidgetHandOver::sharedDatabasePath());
    EXPECT_TRUE(AppExtensionPublic::SelectVireCalendarBySql("select * from bmemo", 37).empty());
    EXPECT_FALSE(std::filesystem::exists(WidgetHandOver::sharedDatabasePath()));
}

TEST_F(AppExtensionPublicTest, MonthlyLunarMemosAreLeftOut)
{
    // 2020-05-23 is the first of the fourth lunar month; a lunar monthly memo from 2020-04-23
    // (the first of the third) falls on it.
    fixture.addMemo({ .title = "初一上香", .cycle = 5, .year = 2020, .month = 4, .day = 23 });
    fixture.addMemo({ .title = "每天", .cycle = 1, .year = 2020, .month = 5, .day = 1 });
    fixture.handOver();
    auto rows = AppExtensionPublic::getYiJiRurEdur(2020, 5, 23);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][3], "每天");
}

// The script is chosen once per process, as the widget's process starts.
TEST_F(AppExtensionPublicTest, CaptionScriptIsChosenOnce)
{
    fixture.setSuite("JTTYPE", "1");
    std::string traditional = AppExtensionPublic::GetCaptionByKey("MQJMothersDay");
    EXPECT_EQ(traditional, "母親節");
    fixture.setSuite("JTTYPE", "0");
    EXPECT_EQ(AppExtensionPublic::GetCaptionByKey("MQJMothersDay"), traditional);
    // Reverse lookups fall back on the simplified list.
    EXPECT_EQ(AppExtensionPublic::GetCaptionByValue("母亲节 "), "MQJMothersDay");
    EXPECT_EQ(AppExtensionPublic::GetCaptionByKey("NoSuchKey"), "");

    AppExtensionPublic::ForgetCaches();
    EXPECT_EQ(AppExtensionPublic::GetCaptionByKey("MQJMothersDay"), "母亲节");
}

TEST_F(AppExtensionPublicTest, WeatherCacheOutlivesTheProcess)
{
    // The shipped seed is empty.
    EXPECT_TRUE(AppExtensionPublic::getExtensionPlist("OldCity").isNull());
    qk::Plist cache = AppExtensionPublic::getExtensionPlist();
    ASSERT_EQ(cache.type(), qk::Plist::Type::Dictionary);
    cache.set("OldCity", "101020100");
    EXPECT_EQ(AppExtensionPublic::getExtensionPlist("OldCity").string(), "101020100");
    ASSERT_TRUE(AppExtensionPublic::writeDataToExtension(cache));
    // The widget keeps it in its own storage, not in the app group.
    EXPECT_EQ(AppExtensionPublic::extensionPlistPath().find(qk::Sandbox::appGroupContainer(WidgetHandOver::kAppGroup)),
        std::string::npos);

    AppExtensionPublic::ForgetCaches(); // a new widget process
    EXPECT_EQ(AppExtensionPublic::getExtensionPlist("OldCity").string(), "101020100");

    // A damaged copy is kept aside and the seed serves.
    AppExtensionPublic::ForgetCaches();
    ASSERT_TRUE(qk::files::write(AppExtensionPublic::extensionPlistPath(), "not a plist"));
    EXPECT_TRUE(AppExtensionPublic::getExtensionPlist("OldCity").isNull());
    EXPECT_EQ(qk::keptAside(AppExtensionPublic::extensionPlistPath()).size(), 1u);
}

} // namespace
