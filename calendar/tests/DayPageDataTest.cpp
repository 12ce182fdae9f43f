// The day page's model: names of the cycle, nines and dog days, the rows of a day.
#include "calendar/DayPageData.h"
#include "DayTestSupport.h"
#include "calendar/DayCycle.h"
#include "calendar/DayMemoSource.h"
#include "calendar/DayNines.h"
#include "userdata/QKGlobalDatabase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

using qk::CivilDate;

namespace {

class DayPageDataTest : public DaySandboxTest {
protected:
    ~DayPageDataTest() override { DayMemoSource::setSource({}, {}); }
};

std::string nameOf(const DayCycle::Pillars& pillars, int which)
{
    const auto& names = DayCycle::nameLists(DayCycle::Script::Simplified).jiaZiArray;
    return names[which == 0 ? pillars.year : which == 1 ? pillars.month : pillars.day];
}

TEST_F(DayPageDataTest, CycleLineOfTheLunarNewYear2014InBothScripts)
{
    EXPECT_EQ(DayPageData::GetYJAllData({ 2014, 1, 31 }, DayPageData::SystemEvents::Hidden).labelTGDate,
        "癸巳年(蛇年) 乙丑月 壬寅日");
    useScript(1);
    auto traditional = DayPageData::GetYJAllData({ 2014, 1, 31 }, DayPageData::SystemEvents::Hidden);
    EXPECT_EQ(traditional.labelTGDate, "癸巳年(蛇年) 乙醜月 壬寅日");
    EXPECT_EQ(traditional.xiangXi, "詳細");
    EXPECT_EQ(DayCycle::cycleLine(DayCycle::pillarsOf({ 2012, 6, 1 }), DayCycle::Script::Traditional),
        "壬辰年(龍年) 乙巳月 癸巳日");
}

TEST_F(DayPageDataTest, YearAndMonthNamesTurnOnTheirOpeningTerms)
{
    struct Case {
        CivilDate day;
        const char* year;
        const char* month;
        const char* dayName;
    } cases[] = {
        { { 2000, 1, 1 }, "己卯", "丙子", "戊午" }, // before 小寒: the 子 month of the old year
        { { 2014, 1, 5 }, "癸巳", "乙丑", "丙子" }, // 小寒 itself opens the 丑 month
        { { 2014, 1, 4 }, "癸巳", "甲子", "乙亥" },
        { { 2014, 2, 4 }, "甲午", "丙寅", "丙午" }, // 立春 after the lunar new year
        { { 2014, 2, 3 }, "癸巳", "乙丑", "乙巳" },
        { { 2021, 2, 5 }, "辛丑", "庚寅", "甲申" }, // after 立春, before the lunar new year (Feb 12)
        { { 2021, 2, 2 }, "庚子", "己丑", "辛巳" },
        { { 2020, 12, 7 }, "庚子", "戊子", "甲申" }, // 大雪 opens the 子 month
        { { 2020, 12, 6 }, "庚子", "丁亥", "癸未" },
    };
    for (const auto& c : cases) {
        auto pillars = DayCycle::pillarsOf(c.day);
        SCOPED_TRACE(std::to_string(c.day.year) + "-" + std::to_string(c.day.month) + "-" + std::to_string(c.day.day));
        EXPECT_EQ(nameOf(pillars, 0), c.year);
        EXPECT_EQ(nameOf(pillars, 1), c.month);
        EXPECT_EQ(nameOf(pillars, 2), c.dayName);
    }
    EXPECT_EQ(DayCycle::pillarsOf({ 2000, 1, 1 }).day, 54);
    EXPECT_EQ(DayCycle::nameLists(DayCycle::Script::Simplified).jiaZiArray[22], "丙戌");
}

// 200 days spread over 1931-2099 named as the almanac data names them: the year, month and day
// pillars and the day officer, whatever the time zone.
TEST_F(DayPageDataTest, PillarsOfRandomDaysEqualTheAlmanacData)
{
    const char* root = std::getenv("QK_SOURCE_DIR");
    std::ifstream in(std::string(root ? root : ".") + "/resources/data/JYDATA.tsv");
    ASSERT_TRUE(in);
    std::vector<std::string> lines;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line))
        lines.push_back(line);
    ASSERT_GT(lines.size(), 60000u);

    auto index = [](char stem, char branch) {
        int s = stem - '0';
        int b = branch >= 'A' ? branch - 'A' + 10 : branch - '0';
        for (int i = 0; i < 60; ++i) {
            if (i % 10 == s && i % 12 == b)
                return i;
        }
        return -1;
    };
    std::mt19937 random(20140131);
    std::uniform_int_distribution<std::size_t> pick(0, lines.size() - 1);
    for (const char* zone : { "Asia/Shanghai", "America/Los_Angeles", "Pacific/Kiritimati" }) {
        qk::TimeZoneGuard timeZone(zone);
        for (int n = 0; n < 200; ++n) {
            std::string row = lines[pick(random)];
            std::vector<std::string> fields;
            for (std::size_t start = 0, tab;; start = tab + 1) {
                tab = row.find('\t', start);
                fields.push_back(row.substr(start, tab - start));
                if (tab == std::string::npos)
                    break;
            }
            CivilDate day { std::stoi(fields[0].substr(0, 4)), std::stoi(fields[0].substr(4, 2)),
                std::stoi(fields[0].substr(6, 2)) };
            const std::string& code = fields[2];
            auto pillars = DayCycle::pillarsOf(day);
            SCOPED_TRACE(std::string(zone) + " " + fields[0]);
            EXPECT_EQ(pillars.day, std::stoi(fields[3]));
            EXPECT_EQ(pillars.year, index(code[0], code[1]));
            EXPECT_EQ(pillars.month, index(code[2], code[3]));
            EXPECT_EQ(pillars.officer, std::stoi(fields[1]));
        }
    }
}

TEST_F(DayPageDataTest, NinesAndDogDayTexts)
{
    struct Case {
        CivilDate day;
        const char* text;
    } cases[] = {
        { { 2020, 1, 9 }, "三九[1]" }, // the third nine of the winter begun 2019-12-22
        { { 2020, 1, 8 }, "二九[9]" }, { { 2020, 7, 25 }, "初伏第10天" }, // first dog days from 2020-07-16
        { { 2020, 7, 26 }, "中伏[1]" },
        { { 2020, 8, 14 }, "中伏第20天" }, // the middle dog days run 20 days until the last begin
        { { 2020, 8, 15 }, "末伏[1]" }, { { 2020, 12, 21 }, "一九[1]" }, // the winter solstice of 2020
        { { 2020, 12, 30 }, "二九[1]" }, { { 2020, 4, 15 }, "" }, { { 2020, 10, 1 }, "" },
        { { 1925, 1, 15 }, "" }, // before the tables
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.day.month) + "-" + std::to_string(c.day.day));
        EXPECT_EQ(DayNines::labelJQ(c.day), c.text);
    }
}

TEST_F(DayPageDataTest, DayTextsActivitiesAndSaying)
{
    auto data = DayPageData::GetYJAllData({ 2014, 1, 31 }, DayPageData::SystemEvents::Hidden);
    EXPECT_EQ(data.labelGLDate, "2014年01月");
    EXPECT_EQ(data.dayLabel, "31");
    EXPECT_EQ(data.jujin, "第5周");
    EXPECT_FALSE(data.labelWeek.empty());
    EXPECT_FALSE(data.labelNLDate.empty());
    EXPECT_FALSE(data.dailyWords.empty());
    EXPECT_FALSE(data.yText.empty());
    EXPECT_FALSE(data.jText.empty());
    // The activity row is the one of the day's officer and day name.
    auto row = QKGlobal::SelectDataBySql("select yi from TGDZYJ where diyi=" + std::to_string(data.pillars.officer)
            + " and dier=" + std::to_string(data.pillars.day),
        1);
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(data.yText, DayPageData::activityText(row[0][0]));
    // At most 26 characters, never part of a word.
    const std::pair<const char*, const char*> cuts[] {
        { "一二三四五六七八九十一二三四五六七八九十一二三四五六七八",
            "一二三四五六七八九十一二三四五六七八九十一二三四五六" },
        { "祭祀 祈福 斋醮 求嗣 安机械 纳畜 移徙 入宅 塑绘 开光", "祭祀 祈福 斋醮 求嗣 安机械 纳畜 移徙 入宅" },
        { "祭祀 祈福 斋醮 求嗣 安机械 纳畜 移徙 入宅 塑 开光", "祭祀 祈福 斋醮 求嗣 安机械 纳畜 移徙 入宅 塑" },
        { "祭祀 祈福", "祭祀 祈福" },
    };
    for (auto [words, shown] : cuts)
        EXPECT_EQ(DayPageData::activityText(words), shown) << words;
    // The festival rows follow the day's festival list.
    auto spring = DayPageData::GetYJAllData({ 2014, 1, 31 }, DayPageData::SystemEvents::Hidden);
    ASSERT_FALSE(spring.festivalKeys.empty());
    EXPECT_EQ(spring.rows.front(), DayRow::festival(spring.festivalKeys.front()));
}

TEST_F(DayPageDataTest, InformationButtonsShowFrom89DaysBackToTomorrow)
{
    CivilDate today { 2020, 5, 23 };
    struct Case {
        long long offset;
        bool shows;
    } cases[] = { { -90, false }, { -89, true }, { 0, true }, { 1, true }, { 2, false } };
    for (const auto& c : cases)
        EXPECT_EQ(DayPageData::showsInfoButtons(today, qk::addDays(today, c.offset)), c.shows) << c.offset;
}

BmemoRow memoRow(std::int64_t createSecond, MemoCycle cycle, const std::string& title)
{
    BmemoRow row;
    row.createSecond = createSecond;
    row.title = title;
    row.cycle = cycle;
    return row;
}

TEST_F(DayPageDataTest, DailyMemosWhoseSeriesEndedAreLeftOutAndARefreshDropsEvents)
{
    CivilDate day { 2020, 5, 23 };
    std::vector<BmemoRow> stored { memoRow(1, MemoCycle::Daily, "ended"), memoRow(2, MemoCycle::Once, "once"),
        memoRow(3, MemoCycle::Daily, "ended too"), memoRow(4, MemoCycle::Daily, "running") };
    DayMemoSource::setSource(
        [&](CivilDate) { return stored; }, [](const BmemoRow& row, CivilDate) { return row.title == "running"; });
    auto memos = DayPageData::memoRows(day);
    ASSERT_EQ(memos.size(), 2u);
    EXPECT_EQ(memos[0].title, "once");
    EXPECT_EQ(memos[1].title, "running");

    // The rows of 37 texts go through the same filter; a row that is no memo row stays.
    QKGlobal::Rows texts { { "JR", "QKJR_1" } };
    for (const auto& row : stored)
        texts.push_back(row.columns());
    auto filtered = DayPageData::getArray(texts, day);
    ASSERT_EQ(filtered.size(), 3u);
    EXPECT_EQ(filtered[0], texts[0]);
    EXPECT_EQ(filtered[1], texts[2]);
    EXPECT_EQ(filtered[2], texts[4]);

    std::vector<DayRow> shown { DayRow::history({ "History", "t", "p", "1", "u" }), DayRow::festival("QKJR_1"),
        DayRow::of(memoRow(9, MemoCycle::Once, "old")) };
    BmemoRow event = memoRow(8, MemoCycle::Once, "event");
    event.memoType = MemoType::ImportedEvent;
    shown.push_back(DayRow::of(event, BmemoRow::Table::SystemBmemo));
    auto refreshed = DayPageData::refreshedRows(shown, day);
    ASSERT_EQ(refreshed.size(), 4u);
    EXPECT_TRUE(refreshed[0].isHistory());
    EXPECT_TRUE(refreshed[1].isFestival());
    EXPECT_EQ(refreshed[2].memo.title, "once");
    EXPECT_EQ(refreshed[3].memo.title, "running");
}

TEST_F(DayPageDataTest, ImportedEventsAreListedOnlyWhileTheImportIsOn)
{
    // The imported table as the import makes it: the memo columns.
    ASSERT_TRUE(QKGlobal::SaveTovazodezadDataBase("create table systemBmemo as select * from bmemo where 0"));
    ASSERT_TRUE(
        QKGlobal::SaveTovazodezadDataBase("insert into systemBmemo (createtime, memo_type, title, syear, smonth, "
                                          "sdate, hour, minute) values (1000, 7, 'Ann', 2020, 5, 23, 0, 0), "
                                          "(2000, 6, 'Meeting', 2020, 5, 23, 9, 5), (3000, 6, 'Other day', "
                                          "2020, 5, 24, 9, 5)"));
    auto hidden = DayPageData::GetYJAllData({ 2020, 5, 23 }, DayPageData::SystemEvents::Hidden);
    auto listed = DayPageData::GetYJAllData({ 2020, 5, 23 }, DayPageData::SystemEvents::Listed);
    ASSERT_EQ(listed.rows.size(), hidden.rows.size() + 2);
    // Events first, then birthdays.
    EXPECT_EQ(listed.rows[listed.rows.size() - 2].memo.title, "Meeting");
    EXPECT_EQ(listed.rows[listed.rows.size() - 2].memo.hour, 9);
    EXPECT_EQ(listed.rows.back().memo.title, "Ann");
    EXPECT_EQ(listed.rows.back().memo.memoType, MemoType::ImportedBirthday);
    // Imported rows keep seconds: their editors find them by that value divided by 1000.
    EXPECT_EQ(listed.rows.back().editorKey(), 1);
}

} // namespace
