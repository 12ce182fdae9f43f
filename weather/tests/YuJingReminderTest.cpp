// The morning warning check: what it stores, and the notice at 08:00:10 that it schedules once
// per warning time.
#include "weather/YuJingReminder.h"
#include "pages/SubsystemCalls.h"
#include "pages/Subsystems.h"
#include "platform/net/HTTPClient.h"
#include "platform/ui/LocalNotification.h"
#include "weather/tests/WeatherStage.h"

#include <gtest/gtest.h>

namespace {

using weathertest::feed;
using weathertest::feedItem;

// 2020-05-23 08:00:00 in Asia/Shanghai.
qk::Time eightOClock()
{
    return qk::testing::defaultStartTime() - std::chrono::hours(2);
}

class YuJingReminderTest : public ::testing::Test {
protected:
    YuJingReminderTest() { YuJingReminder::forgetLastWarning(); }
    ~YuJingReminderTest() override
    {
        YuJingReminder::forgetLastWarning();
        SubsystemCalls::forgetAll();
    }

    std::vector<std::string> stored() const
    {
        std::vector<std::string> positions;
        const qk::Plist array = QKGlobal::GetQKSettingsValue("YuJingArray");
        for (const auto& entry : array.items())
            positions.push_back(entry.string());
        return positions;
    }
    std::vector<qk::LocalNotification> notices() const { return qk::LocalNotifications::shared().scheduled(); }
    void check(const std::string& xml)
    {
        YuJingReminder::setYuJingGroundReminder(getYuJingData::readFeed(xml), qk::Date(clock.now()));
    }

    weathertest::WeatherSandbox stage;
    qk::testing::VirtualClockGuard clock { eightOClock() };
};

TEST_F(YuJingReminderTest, NoWarningIsStoredAtFirst)
{
    EXPECT_EQ(QKGlobal::GetQKSettingsValue("YuJingArray").size(), 0u);
}

TEST_F(YuJingReminderTest, TwoWarningsGiveOneNoticeOnce)
{
    // An unrelated item, an item without a link, then the city's two warnings.
    const std::string xml = feed(feedItem("10102", "上海市气象台发布大风蓝色预警", "p0")
        + feedItem("", "无链接发布高温红色预警", "px") + feedItem("101010100", "北京市气象台发布暴雨蓝色预警", "p1")
        + feedItem("101010100", "北京市气象台发布道路结冰黄色预警", "p2"));
    check(xml);
    EXPECT_EQ(stored(), (std::vector<std::string> { "1", "2" }));
    EXPECT_EQ(QKGlobal::GetQKSettingsValue("YuJingContents").string(), "北京暴雨蓝色预警、道路结冰黄色预警");
    EXPECT_EQ(QKGlobal::GetQKSettingsValue("YuJingTime").string(), "p1");
    auto scheduled = notices();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].alertBody, "北京暴雨蓝色预警、道路结冰黄色预警");
    EXPECT_EQ(scheduled[0].alertAction, "预警提醒");
    EXPECT_EQ(scheduled[0].userInfo.get("yujingNotifition").string(), "yujingNotifition");
    EXPECT_EQ(qk::DateFormatter("yyyy-MM-dd HH:mm:ss").stringFromDate(*scheduled[0].fireDate), "2020-05-23 08:00:10");

    // Next morning, the same feed: the time was announced, the old notice goes and none comes.
    clock.advance(qk::Seconds(24 * 3600.0));
    check(xml);
    EXPECT_TRUE(notices().empty());
    EXPECT_EQ(stored(), (std::vector<std::string> { "1", "2" }));
}

TEST_F(YuJingReminderTest, TheNarrowestAreaWinsAndOtherCitiesAreLeftAlone)
{
    check(feed(feedItem("10101", "河北省气象台发布寒潮蓝色预警", "p0")
        + feedItem("101010100", "北京市气象台发布大风黄色预警", "p1")));
    EXPECT_EQ(stored(), std::vector<std::string> { "1" });
    EXPECT_EQ(QKGlobal::GetQKSettingsValue("YuJingContents").string(), "北京大风黄色预警");

    // A county id known by a neighbour's matches that neighbour's codes.
    stage.setCity("101221603");
    check(feed(
        feedItem("1012203", "市气象台发布高温橙色预警", "p3") + feedItem("10101", "省气象台发布霾黄色预警", "p4")));
    EXPECT_EQ(stored(), std::vector<std::string> { "0" });
    EXPECT_EQ(QKGlobal::GetQKSettingsValue("YuJingContents").string(), "芜湖县高温橙色预警");
    EXPECT_EQ(notices().size(), 1u);

    // Nothing for the city: the stored warnings stay, and no notice is left.
    check(feed(feedItem("10102", "上海市气象台发布大风蓝色预警", "p5")));
    EXPECT_EQ(stored(), std::vector<std::string> { "0" });
    EXPECT_TRUE(notices().empty());
}

TEST_F(YuJingReminderTest, TheShellsCallRequestsTheFeedAndStoresWhenItAnswers)
{
    registerWeatherPages();
    stage.serveFeed(feed(feedItem("101010100", "北京市气象台发布大风蓝色预警", "p1")));
    SubsystemCalls::run(SubsystemCall::setYuJingGroundReminder);
    EXPECT_EQ(stored().size(), 0u); // not yet: the request is in flight
    EXPECT_EQ(qk::HTTPClient::shared().requestsInFlight(), 1u);
    ASSERT_TRUE(clock.runUntil([] { return qk::HTTPClient::shared().requestsInFlight() == 0; }));
    EXPECT_EQ(stored(), std::vector<std::string> { "0" });
    EXPECT_EQ(notices().size(), 1u);

    // Only a network of the fastest type fetches.
    YuJingReminder::forgetLastWarning();
    QKGlobal::SetQKSettingsValue("YuJingTime", qk::Plist(""));
    stage.setNetwork(2);
    SubsystemCalls::run(SubsystemCall::setYuJingGroundReminder);
    clock.advance(0.0);
    EXPECT_TRUE(notices().empty());
}

} // namespace
