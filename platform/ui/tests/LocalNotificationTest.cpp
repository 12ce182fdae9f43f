#include "platform/ui/LocalNotification.h"
#include "platform/foundation/Sandbox.h"
#include "platform/ui/Application.h"
#include "testing/DiskSteps.h"
#include "testing/SandboxGuard.h"
#include "testing/VirtualClock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace qk;

namespace {

struct Receiver : ApplicationDelegate {
    std::vector<std::string> heard;
    bool didFinishLaunching(Application&) override { return true; }
    void didReceiveLocalNotification(Application& app, const LocalNotification& n) override
    {
        const char* state = app.state() == Application::State::Active ? "active" : "inactive";
        heard.push_back(std::string(state) + " " + n.alertBody + " " + n.userInfo.get("qkcalendar").string());
    }
};

struct Stage {
    SandboxGuard sandbox;
    qk::testing::VirtualClockGuard clock; // 2020-05-23 10:00 in Shanghai
    std::shared_ptr<Receiver> receiver = std::make_shared<Receiver>();

    Stage()
    {
        Application::shared().reset();
        Application::shared().setDelegate(receiver);
        Application::shared().launch();
        Application::shared().becomeActive();
    }
    ~Stage()
    {
        LocalNotifications::shared().clearBanners();
        LocalNotifications::shared().setBannerHandler({});
        Application::shared().reset();
    }

    static LocalNotification reminder(Date at, std::string body, std::string key)
    {
        LocalNotification n;
        n.fireDate = at;
        n.usesDeviceTimeZone = true;
        n.alertBody = std::move(body);
        n.alertAction = "查看";
        n.soundName = "1.aiff";
        n.userInfo = Plist::dictionary();
        n.userInfo.set("qkcalendar", std::move(key));
        return n;
    }
};

} // namespace

TEST(LocalNotifications, AreDeliveredAtTheirFireDateByTheClock)
{
    Stage stage;
    Application& app = Application::shared();
    app.scheduleLocalNotification(Stage::reminder(dateFrom(2020, 5, 23, 10, 30, 5), "开会", "1590200000000"));
    app.scheduleLocalNotification(Stage::reminder(dateFrom(2020, 5, 23, 10, 10), "喝水", "1590100000000"));
    app.scheduleLocalNotification(Stage::reminder(dateFrom(2020, 5, 24, 8, 0), "生日", "1590300000000"));
    auto pending = app.scheduledLocalNotifications();
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_EQ(pending.front().alertBody, "喝水"); // soonest first

    // Kept in the sandbox, so another run of the program finds them.
    Plist stored = Plist::readFile(Sandbox::home() + "/Library/LocalNotifications.plist");
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(LocalNotification::fromPlist(stored.at(1)), pending[1]);

    stage.clock.advance(10 * 60 - 1);
    EXPECT_TRUE(stage.receiver->heard.empty());
    stage.clock.advance(1);
    EXPECT_EQ(stage.receiver->heard, (std::vector<std::string> { "active 喝水 1590100000000" }));
    stage.clock.advance(20 * 60 + 5);
    EXPECT_EQ(stage.receiver->heard.back(), "active 开会 1590200000000");
    EXPECT_EQ(app.scheduledLocalNotifications().size(), 1u);

    app.cancelLocalNotification(app.scheduledLocalNotifications().front());
    stage.clock.advance(24 * 3600);
    EXPECT_EQ(stage.receiver->heard.size(), 2u);
    EXPECT_EQ(Plist::readFile(Sandbox::home() + "/Library/LocalNotifications.plist").size(), 0u);
}

TEST(LocalNotifications, InTheBackgroundShowABannerAndOpenTheApplication)
{
    Stage stage;
    Application& app = Application::shared();
    std::vector<std::string> shown;
    LocalNotifications::shared().setBannerHandler([&](const LocalNotification& n) { shown.push_back(n.alertBody); });
    app.scheduleLocalNotification(Stage::reminder(dateFrom(2020, 5, 23, 11, 0), "端午节", "1"));
    LocalNotification badge;
    badge.fireDate = dateFrom(2020, 5, 23, 10, 30);
    badge.applicationIconBadgeNumber = 23;
    app.scheduleLocalNotification(badge);
    app.enterBackground();

    stage.clock.advance(3600);
    EXPECT_TRUE(stage.receiver->heard.empty());
    EXPECT_EQ(shown, (std::vector<std::string> { "端午节" })); // the badge-only one shows nothing
    EXPECT_EQ(app.applicationIconBadgeNumber(), 23);

    LocalNotifications::shared().openBanner(0);
    EXPECT_EQ(stage.receiver->heard, (std::vector<std::string> { "inactive 端午节 1" }));
    EXPECT_EQ(app.state(), Application::State::Active);

    // Cancelling all when the application becomes active leaves nothing to fire.
    app.scheduleLocalNotification(Stage::reminder(dateFrom(2020, 5, 23, 12, 0), "午饭", "2"));
    app.cancelAllLocalNotifications();
    stage.clock.advance(3600);
    EXPECT_EQ(stage.receiver->heard.size(), 1u);
}

// A batch of schedules and cancels is one durable write of the store, made as the outermost batch
// closes, and a batch that changed nothing writes nothing; what a batch scheduled is delivered as
// if it had been scheduled alone.
TEST(LocalNotifications, ABatchIsWrittenOnceAsItCloses)
{
    Stage stage;
    Application& app = Application::shared();
    const std::string store = Sandbox::home() + "/Library/LocalNotifications.plist";
    auto scheduleThree = [&] {
        LocalNotifications::Batch batch;
        for (int minute : { 30, 10, 20 })
            app.scheduleLocalNotification(
                Stage::reminder(dateFrom(2020, 5, 23, 10, minute), "提醒" + std::to_string(minute), "1"));
        LocalNotifications::Batch inner;
        app.cancelLocalNotification(app.scheduledLocalNotifications().back());
    };
    struct Case {
        const char* name;
        std::function<void()> work;
        int writes;
        std::size_t stored;
    };
    const Case cases[] {
        { "three schedules and a cancel, one batch in another", scheduleThree, 1, 2 },
        { "a batch that changes nothing",
            [&] {
                LocalNotifications::Batch batch;
                app.cancelLocalNotification(Stage::reminder(dateFrom(2020, 5, 23, 11, 0), "没有", "2"));
            },
            0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The child's changes stay in the child; the store it wrote goes.
        std::filesystem::remove(store);
        auto steps = qk::testing::diskStepsOf(c.work);
        if (!steps)
            GTEST_SKIP() << "no process may trace another here";
        int writes = 0;
        for (const auto& step : *steps)
            writes += step.kind == qk::testing::DiskStep::Kind::Rename && step.path == store;
        EXPECT_EQ(writes, c.writes);
        EXPECT_EQ(Plist::readStateFile(store, Plist::Type::Array).size(), c.stored);
    }

    scheduleThree();
    stage.clock.advance(10 * 60);
    EXPECT_EQ(stage.receiver->heard, (std::vector<std::string> { "active 提醒10 1" }));
    stage.clock.advance(10 * 60);
    EXPECT_EQ(stage.receiver->heard.back(), "active 提醒20 1");
}
