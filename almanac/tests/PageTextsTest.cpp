// The almanac page's heading texts and its activity lists.
#include "AlmanacTestSupport.h"

#include "almanac/AlmanacActivities.h"
#include "almanac/AlmanacHeading.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalSettings.h"
#include "testing/SandboxGuard.h"
#include "userdata/QKGlobalDatabase.h"

#include <gtest/gtest.h>

namespace {

class AlmanacPageTexts : public ::testing::Test {
protected:
    qk::SandboxGuard sandbox { { .bundle = qk::builtBundle() } };
    AlmanacPageTexts() { QKGlobal::ClearCaption(); }
    ~AlmanacPageTexts() override { QKGlobal::ClearCaption(); }
};

TEST(AlmanacHeadingStarSign, BoundariesOfTheSigns)
{
    struct Case {
        int month, day;
        const char* sign;
        const char* signFT;
    };
    const Case cases[] {
        { 6, 21, "双子座", "雙子座" },
        { 6, 22, "巨蟹座", "巨蟹座" },
        { 1, 19, "摩羯座", "摩羯座" },
        { 1, 20, "水瓶座", "水瓶座" },
        { 12, 22, "摩羯座", "摩羯座" },
        { 12, 21, "射手座", "射手座" },
        { 1, 1, "摩羯座", "摩羯座" },
        { 2, 18, "水瓶座", "水瓶座" },
        { 2, 19, "双鱼座", "雙魚座" },
        { 3, 20, "双鱼座", "雙魚座" },
        { 3, 21, "白羊座", "白羊座" },
        { 8, 23, "处女座", "處女座" },
        { 10, 24, "天蝎座", "天蠍座" },
        { 7, 23, "狮子座", "獅子座" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AlmanacHeading::starSignOf(c.month, c.day, AlmanacScript::Simplified), c.sign)
            << c.month << "/" << c.day;
        EXPECT_EQ(AlmanacHeading::starSignOf(c.month, c.day, AlmanacScript::Traditional), c.signFT)
            << c.month << "/" << c.day;
    }
}

TEST_F(AlmanacPageTexts, HeadingOfADay)
{
    AlmanacHeading heading = AlmanacHeading::of({ 2016, 2, 12 }, AlmanacScript::Simplified);
    EXPECT_EQ(heading.monthTitle, "2016年2月");
    EXPECT_EQ(heading.dayNumber, "12");
    EXPECT_EQ(heading.nongliStr, "正月初五 ");
    EXPECT_EQ(heading.weekday, "周五");
    EXPECT_EQ(heading.weekOfYear, "第6周");
    EXPECT_EQ(heading.starSign, "水瓶座");
    EXPECT_EQ(AlmanacHeading::of({ 2026, 5, 1 }, AlmanacScript::Simplified).monthTitle, "2026年5月");
}

TEST_F(AlmanacPageTexts, ALeapMonthKeepsItsMarkInBothScripts)
{
    struct Case {
        qk::CivilDate day;
        const char* simplified;
        const char* traditional;
    } cases[] = {
        { { 2025, 7, 25 }, "闰六月初一 ", "閏六月初一 " }, // lunar 2025 repeats its sixth month
        { { 2025, 6, 25 }, "六月初一 ", "六月初一 " },
        { { 2023, 3, 22 }, "闰二月初一 ", "閏二月初一 " },
        { { 2023, 2, 20 }, "二月初一 ", "二月初一 " },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AlmanacHeading::of(c.day, AlmanacScript::Simplified).nongliStr, c.simplified) << c.day.month;
    }
    QKGlobal::SetQKSettingsValue("QKSettings_ZT", qk::Plist(1));
    QKGlobal::ClearCaption();
    for (const auto& c : cases) {
        EXPECT_EQ(AlmanacHeading::of(c.day, AlmanacScript::Traditional).nongliStr, c.traditional) << c.day.month;
    }
}

TEST_F(AlmanacPageTexts, ActivitiesRowOfOfficerAndDay)
{
    // A 甲子 day in the 子 month: officer 建 (0), day 0.
    auto simplified = AlmanacActivities::select(0, 0, AlmanacScript::Simplified);
    auto traditional = AlmanacActivities::select(0, 0, AlmanacScript::Traditional);
    ASSERT_TRUE(simplified);
    ASSERT_TRUE(traditional);
    auto row = QKGlobal::SelectDataBySql("select * from TGDZYJ where diyi=0 and dier=0", 5);
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(simplified->YiString, row[0][3]);
    EXPECT_EQ(simplified->JiString, row[0][4]);
    // The same row number in the traditional twin.
    auto rowFT = QKGlobal::SelectDataBySql("select * from TGDZYJT where diyi=0 and dier=0", 5);
    ASSERT_EQ(rowFT.size(), 1u);
    EXPECT_EQ(rowFT[0][0], row[0][0]);
    EXPECT_EQ(traditional->YiString, rowFT[0][3]);
    EXPECT_FALSE(AlmanacActivities::select(12, 0, AlmanacScript::Simplified));
}

TEST(AlmanacActivitiesYardstick, LengthInCharacters)
{
    // The yardstick is 20 words in 62 characters with their blanks.
    EXPECT_FALSE(AlmanacActivities::isLongerThanYardstick("祭祀 祈福"));
    EXPECT_FALSE(AlmanacActivities::isLongerThanYardstick(std::string(62, 'a')));
    EXPECT_TRUE(AlmanacActivities::isLongerThanYardstick(std::string(63, 'a')));
}

} // namespace
