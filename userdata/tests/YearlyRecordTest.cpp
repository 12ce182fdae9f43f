/*
 * Exercises saving, updating, finding and deleting yearly records against a real SQLite file in
 * the sandbox, then checks the raw columns that result. SetUp() creates the database, birthday()
 * supplies a complete input that tests alter field by field, and stored() reads the row back as
 * text. Most tests save with Save::New first, because Save::Edit and remove() need an existing
 * row. Expected values are spelled out as stored, so a change to a column's format or numbering
 * shows up here.
 */
#include "userdata/YearlyRecord.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/RunLoop.h"
#include "userdata/WidgetHandOver.h"
#include "userdata/tests/UserDatabaseFixture.h"

#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalLunar.h"
#include "platform/foundation/Sandbox.h"
#include "testing/NotificationCount.h"
#include "testing/SandboxTest.h"
#include "testing/VirtualClock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace C = BmemoColumn;

// GoogleTest builds a new fixture object for each test, so the notification counter starts again
// and SetUp() runs before each body.
class YearlyRecordTest : public qk::SandboxTest {
protected:
    void SetUp() override
    {
        // The folder has to exist before touch() is used, since an ofstream creates a file but not
        // its parent directory.
        std::filesystem::create_directories(qk::Sandbox::documents());
        fixture::createUserDatabase(QKGlobal::UserDatabasePath(), fixture::Shape::Columns37);
    }

    // The apostrophe in the title is deliberate input: pasted into a quoted SQL literal it would
    // end the string early. The start carries 45 seconds so that trimming to the minute can be
    // seen, and savedAt is fixed so that modifytime is predictable.
    static YearlyRecord::Input birthday(const std::string& lead = "提前一天 上午9:30")
    {
        YearlyRecord::Input input;
        input.createSecond = 1577842245;
        input.kind = MemoType::Birthday;
        input.cycle = MemoCycle::Yearly;
        input.start = qk::dateFrom(2020, 1, 1, 9, 30, 45);
        input.reminderText = lead;
        input.title = "王'小明";
        input.content = "备注";
        input.phone = "13800000000";
        input.savedAt = qk::Date(1577842300);
        return input;
    }

    // A missing record gives an empty row instead of a failure, so check the size, or that the
    // save succeeded, before indexing into the result.
    static QKGlobal::Row stored(std::int64_t key)
    {
        auto row = YearlyRecord::find(key);
        return row ? *row : QKGlobal::Row {};
    }

    // The temporary stream closes at the end of the statement, so the file is on disk when the
    // next line runs. Its content is not a real picture; the tests look only at whether the file
    // exists.
    static void touch(const std::string& name) { std::ofstream(qk::Sandbox::documents() + "/" + name) << "jpeg"; }
    static bool exists(const std::string& name)
    {
        return std::filesystem::exists(qk::Sandbox::documents() + "/" + name);
    }

    qk::testing::NotificationCount changes { BmemoStore::kDidChangeNotification };
};

// Covers the conversions between input and columns: createSecond 1577842245 becomes 1577842245000,
// solar months count from 0 while days count from 1, and a lead of one day takes 1 January 2020
// back to 31 December 2019, stored as 2019, 11, 31.
TEST_F(YearlyRecordTest, NewBirthdayStoresEveryColumnTheReadersRelyOn)
{
    ASSERT_TRUE(YearlyRecord::save(birthday(), YearlyRecord::Save::New).saved());
    auto row = stored(1577842245);
    // Stops the test here if no row came back, because the loop below indexes it by column number.
    ASSERT_EQ(row.size(), std::size_t(C::Count));
    auto lunarStart = QKGlobal::GetNLDate(2020, 1, 1);
    auto lunarReminder = QKGlobal::GetNLDate(2019, 12, 31);
    ASSERT_TRUE(lunarStart && lunarReminder);
    struct Case {
        int column;
        std::string value;
    } cases[] = {
        { C::createtime, "1577842245000" },
        // 09:30:45 local is kept to its minute.
        { C::time, std::to_string(std::int64_t(qk::dateFrom(2020, 1, 1, 9, 30).timeIntervalSince1970())) + "000" },
        { C::memo_type, "2" },
        { C::title, "王'小明" },
        { C::file, "随记" },
        { C::pictures, "" },
        { C::phone_num, "13800000000" },
        { C::syear, "2020" },
        { C::smonth, "0" },
        { C::sdate, "1" },
        { C::rsyear, "2019" },
        { C::rsmonth, "11" },
        { C::rsdate, "31" },
        { C::nyear, std::to_string(lunarStart->year) },
        { C::nmonth, std::to_string(lunarStart->month) },
        { C::ndate, std::to_string(lunarStart->day) },
        { C::rnyear, std::to_string(lunarReminder->year) },
        { C::rnmonth, std::to_string(lunarReminder->month) },
        { C::rndate, std::to_string(lunarReminder->day) },
        { C::hour, "9" },
        { C::minute, "30" },
        { C::rhour, "9" },
        { C::rminute, "30" },
        { C::week_of_month, "1" },
        { C::day_of_week, "4" },
        { C::rday_of_week, "3" },
        { C::cycle, "4" },
        { C::remind_type, "1" },
        { C::country, "0" },
        { C::modifytime, "1577842300" },
        { C::lastTimeSet, "0" },
    };
    // The column name is added to the failure message, since the two values alone would not tell
    // which column differs.
    for (const auto& c : cases)
        EXPECT_EQ(row[std::size_t(c.column)], c.value) << C::names[std::size_t(c.column)];
    // stored() shows a NULL column as empty text, as with pictures above, so the SQL type is
    // queried directly to tell NULL from an empty string.
    EXPECT_EQ(fixture::query(QKGlobal::UserDatabasePath(),
                  "select typeof(pictures), typeof(records), typeof(weeks), typeof(rweeks), typeof(interval) "
                  "from bmemo where createtime=1577842245000"),
        (std::vector<std::vector<std::string>> { { "null", "null", "null", "null", "null" } }));
    EXPECT_EQ(changes.count(), 1);
    // The widget's copy follows on the worker pool.
    ASSERT_TRUE(qk::testing::pumpUntil([] { return qk::globalJobsInFlight() == 0; }));
    EXPECT_TRUE(std::filesystem::exists(WidgetHandOver::sharedDatabasePath()));
}

// Saves the same input twice, with New and then Edit, and expects identical rows except for four
// columns filled in between. It guards against an update that resets columns the yearly input does
// not set here.
TEST_F(YearlyRecordTest, UpdateWritesTheSameValuesAndKeepsTheMemoColumns)
{
    ASSERT_TRUE(YearlyRecord::save(birthday(), YearlyRecord::Save::New).saved());
    auto inserted = stored(1577842245);
    // Plain SQL puts in values that differ from what New stores, so an Edit that overwrote them
    // would be noticed.
    fixture::execute(QKGlobal::UserDatabasePath(),
        "update bmemo set pictures='a.jpg', records='r.caf;', rweeks='1,2', interval=3 where createtime=1577842245000");

    ASSERT_TRUE(YearlyRecord::save(birthday(), YearlyRecord::Save::Edit).saved());
    auto updated = stored(1577842245);
    // Walks the whole row instead of a chosen list, so an unexpected change in any column fails.
    // modifytime also matches, because both saves use the same savedAt.
    for (int column = 0; column < C::Count; ++column) {
        std::string expected = inserted[std::size_t(column)];
        if (column == C::pictures)
            expected = "a.jpg";
        else if (column == C::records)
            expected = "r.caf;";
        else if (column == C::rweeks)
            expected = "1,2";
        else if (column == C::interval)
            expected = "3";
        EXPECT_EQ(updated[std::size_t(column)], expected) << C::names[std::size_t(column)];
    }

    // A record that is gone is not saved again by an update.
    auto other = birthday();
    other.createSecond = 42;
    EXPECT_EQ(YearlyRecord::save(other, YearlyRecord::Save::Edit).status, BmemoStore::Result::Status::NotFound);
}

// The lead is not read back from its text but worked out from the stored start and reminder days:
// start 10 May and rsdate 8 are two days apart and give 提前两天.
TEST_F(YearlyRecordTest, LeadsAreReadBackFromTheDistanceOfTheStoredDays)
{
    struct Case {
        std::string lead;
        int rsdate;
        std::string readBack;
    } cases[] = {
        { "当天 上午9:30", 10, "当天" },
        { "提前一天 上午9:30", 9, "提前一天" },
        { "提前两天 上午9:30", 8, "提前两天" },
        { "提前三天 上午9:30", 7, "提前三天" },
    };
    for (const auto& c : cases) {
        auto input = birthday(c.lead);
        input.start = qk::dateFrom(2026, 5, 10, 21, 5);
        // Derives a separate key for each case, 1010 down to 1007, so the rows do not collide in
        // the one database.
        input.createSecond = 1000 + c.rsdate;
        ASSERT_TRUE(YearlyRecord::save(input, YearlyRecord::Save::New).saved());
        auto row = stored(input.createSecond);
        EXPECT_EQ(row[C::rsdate], std::to_string(c.rsdate)) << c.lead;
        // The time read back is that of the date passed in, 21:05, shown as 9:05 after the
        // afternoon caption; the 9:30 in the lead text does not come back. Taking the caption by
        // key keeps the check independent of its wording.
        EXPECT_EQ(YearlyRecord::reminderTextOfRow(*BmemoRow::fromColumns(row), input.start),
            c.readBack + " " + QKGlobal::GetCaptionByKey("QKDIARY_PM") + "9:05");
    }

    // A lead the editor cannot make reads as nothing.
    auto fourDays = YearlyRecord::getTiQianString(qk::dateFrom(2026, 5, 10), qk::dateFrom(2026, 5, 6), qk::Date());
    EXPECT_EQ(fourDays, "");
    // Nor does a row whose solar dates name no day (NULL columns read as 0).
    auto noDates = *BmemoRow::fromColumns(QKGlobal::Row(BmemoColumn::Count));
    EXPECT_EQ(YearlyRecord::reminderTextOfRow(noDates, qk::Date()), "");
}

TEST_F(YearlyRecordTest, WeekdaysAndDayDistances)
{
    // Turns a week numbered 1 to 7 from Monday into one numbered from Sunday, as in weekday % 7 +
    // 1: 7 gives 1, 1 gives 2 and 6 gives 7. By the same numbering Wednesday, 1 January 2020, is
    // stored as 4 above.
    for (auto [weekday, stored] : { std::pair { 7, 1 }, { 1, 2 }, { 6, 7 } })
        EXPECT_EQ(YearlyRecord::getDayOfWeek(weekday), stored) << weekday;
    qk::Date noon = qk::dateFrom(2026, 5, 10, 12, 0);
    // Only full days of 86400 seconds count, so one second less gives 0. The distance is also
    // unsigned: the last of these calls passes the earlier date first and still gets 3.
    EXPECT_EQ(YearlyRecord::dateTuiSuan(noon, noon.dateByAddingTimeInterval(-86399)), 0);
    EXPECT_EQ(YearlyRecord::dateTuiSuan(noon, noon.dateByAddingTimeInterval(-2 * 86400)), 2);
    EXPECT_EQ(YearlyRecord::dateTuiSuan(noon.dateByAddingTimeInterval(-3 * 86400), noon), 3);
    EXPECT_EQ(YearlyRecord::leadWordOfText("提前两天 下午9:05"), "提前两天");
    EXPECT_EQ(YearlyRecord::leadWordOfText(""), "");
}

TEST_F(YearlyRecordTest, LunarStartsStoreTheirSolarDateAndPlainMonth)
{
    struct Case {
        qk::CivilDate solar;
        int nmonth;
    } cases[] = {
        // 1990 正月初一.
        { { 1990, 1, 27 }, 1 },
        // 2020 闰四月初一 keeps the month it repeats.
        { { 2020, 5, 23 }, 4 },
    };
    for (const auto& c : cases) {
        auto input = birthday("当天 上午9:30");
        input.cycle = MemoCycle::LunarYearly;
        input.start = qk::dateFrom(c.solar.year, c.solar.month, c.solar.day, 8, 0);
        // The year serves as a key that differs between the two cases.
        input.createSecond = c.solar.year;
        ASSERT_TRUE(YearlyRecord::save(input, YearlyRecord::Save::New).saved());
        auto row = stored(input.createSecond);
        // Solar months are stored from 0 and lunar months from 1. The 1990 case shows the
        // difference with 0 against 1; in the 2020 case both happen to be 4, for May and for the
        // fourth lunar month.
        EXPECT_EQ(row[C::smonth], std::to_string(c.solar.month - 1));
        EXPECT_EQ(row[C::sdate], std::to_string(c.solar.day));
        EXPECT_EQ(row[C::nmonth], std::to_string(c.nmonth));
        EXPECT_EQ(row[C::ndate], "1");
        EXPECT_EQ(row[C::cycle], "6");
    }
}

// Changes one record from birthday to anniversary to own festival, so each step shows what the new
// kind clears from a row that already held a value.
TEST_F(YearlyRecordTest, OnlyABirthdayKeepsItsPhotoAndOnlyAnOwnFestivalDropsThePhone)
{
    auto input = birthday();
    input.icon = "Icon1577842000.jpg";
    touch(input.icon);
    ASSERT_TRUE(YearlyRecord::save(input, YearlyRecord::Save::New).saved());
    EXPECT_EQ(stored(input.createSecond)[C::icon], input.icon);

    input.kind = MemoType::Anniversary;
    // The input still names the icon, so it is the kind that empties the column and deletes the
    // file.
    ASSERT_TRUE(YearlyRecord::save(input, YearlyRecord::Save::Edit).saved());
    auto row = stored(input.createSecond);
    EXPECT_EQ(row[C::icon], "");
    EXPECT_EQ(row[C::memo_type], "3");
    EXPECT_EQ(row[C::phone_num], "13800000000");
    EXPECT_FALSE(exists(input.icon));

    input.kind = MemoType::OwnFestival;
    input.icon.clear();
    ASSERT_TRUE(YearlyRecord::save(input, YearlyRecord::Save::Edit).saved());
    // The input still carries the phone number here, so the empty column comes from the kind
    // alone.
    EXPECT_EQ(stored(input.createSecond)[C::phone_num], "");
}

TEST_F(YearlyRecordTest, DeleteRebuildsTheRemindersAndRemovesThePhoto)
{
    auto input = birthday();
    input.icon = "Icon7.jpg";
    touch(input.icon);
    ASSERT_TRUE(YearlyRecord::save(input, YearlyRecord::Save::New).saved());
    // Forgets the notification sent by the save, so that the count of 1 below belongs to remove().
    changes.reset();
    ASSERT_TRUE(YearlyRecord::remove(input.createSecond, input.icon).saved());
    EXPECT_FALSE(YearlyRecord::find(input.createSecond));
    EXPECT_FALSE(exists(input.icon));
    EXPECT_EQ(changes.count(), 1);

    // Nothing to delete: the photo of another record stays.
    touch("Icon8.jpg");
    // The row is already gone, so this call fails, and the file named with it must be left alone.
    EXPECT_FALSE(YearlyRecord::remove(input.createSecond, "Icon8.jpg").saved());
    EXPECT_TRUE(exists("Icon8.jpg"));
}

TEST_F(YearlyRecordTest, ContactBirthdaysAreFoundByKeyAndNameBound)
{
    // Selecting with a condition that is never true copies the columns of bmemo in their order but
    // no rows, so the same column indexes work on both tables.
    fixture::execute(QKGlobal::UserDatabasePath(), "create table systemBmemo as select * from bmemo where 0");
    fixture::execute(QKGlobal::UserDatabasePath(),
        "insert into systemBmemo(createtime, title, memo_type, smonth, sdate) values (?1, ?2, 7, 10, 5)",
        { std::int64_t(1600000000), std::string("O'Brien") });
    // The lookup takes seconds while the table holds milliseconds: 1600000 finds 1600000000.
    auto row = YearlyRecord::findSystem(1600000, "O'Brien");
    ASSERT_TRUE(row);
    EXPECT_EQ((*row)[C::smonth], "10");
    // The key is the same and the name is only a part of the stored one, so this fails if the name
    // is matched loosely instead of in full.
    EXPECT_FALSE(YearlyRecord::findSystem(1600000, "Brien"));
}

} // namespace
