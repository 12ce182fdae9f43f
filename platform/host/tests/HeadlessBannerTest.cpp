#include "platform/foundation/Sandbox.h"
#include "platform/host/NotificationBanner.h"
#include "platform/host/demo/DemoApp.h"
#include "platform/ui/LocalNotification.h"
#include "testing/AppHarness.h"
#include "testing/SandboxGuard.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace qk;

namespace {

// The demo application, noting every notification its delegate hears and in which state.
struct ListeningDemo : demo::DemoDelegate {
    std::vector<std::string> heard;
    void didReceiveLocalNotification(Application& app, const LocalNotification& n) override
    {
        const char* state = app.state() == Application::State::Active ? "active " : "inactive ";
        heard.push_back(state + n.alertBody);
    }
};

struct BannerStage {
    SandboxGuard sandbox;
    std::shared_ptr<ListeningDemo> app = std::make_shared<ListeningDemo>();
    qk::testing::AppHarness harness { [this] { return app; } };

    BannerStage() { EXPECT_TRUE(harness.launch()); }

    // A reminder at 2020-05-23 hh:mm, the harness's day.
    void remind(int hour, int minute, std::string body)
    {
        LocalNotification n;
        n.fireDate = dateFrom(2020, 5, 23, hour, minute);
        n.alertBody = std::move(body);
        Application::shared().scheduleLocalNotification(n);
    }
    std::string bannerText() const
    {
        auto* label = harness.find<Label>("notificationBannerBody");
        return label ? label->text() : "(none)";
    }
};

} // namespace

TEST(HeadlessBanner, ABackgroundNotificationShowsAtTheTopAndATapOpensIt)
{
    BannerStage stage;
    stage.remind(10, 30, "端午节 今天");
    stage.remind(11, 0, "午饭：和小李");
    stage.harness.background();
    stage.harness.advance(40 * 60);
    View* banner = stage.harness.find("notificationBanner");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->frame(), (Rect { 0, 0, 320, NotificationBanner::height }));
    EXPECT_EQ(stage.bannerText(), "端午节 今天");
    std::string dump = stage.harness.dump();
    EXPECT_NE(dump.find("NotificationBanner \"notificationBanner\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("端午节 今天"), std::string::npos) << dump;

    // The next one takes its place; the log keeps both.
    stage.harness.advance(30 * 60);
    EXPECT_EQ(stage.bannerText(), "午饭：和小李");
    stage.harness.saveScreenshot("banner-320x568");
    std::string log = files::read(Sandbox::logFile()).value_or("");
    EXPECT_NE(log.find("Notification banner: 端午节 今天\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Notification banner: 午饭：和小李\n"), std::string::npos) << log;
    EXPECT_TRUE(stage.app->heard.empty());

    // A tap on the banner brings the application back, which hears of the one tapped.
    EXPECT_TRUE(stage.harness.tap("notificationBanner"));
    EXPECT_EQ(Application::shared().state(), Application::State::Active);
    EXPECT_EQ(stage.app->heard, (std::vector<std::string> { "inactive 午饭：和小李" }));
    EXPECT_EQ(stage.harness.find("notificationBanner"), nullptr);
}

TEST(HeadlessBanner, NoBannerWhileActiveAndNoneLeftOnceTheApplicationIsBack)
{
    BannerStage stage;
    stage.remind(10, 30, "提醒一");
    stage.harness.advance(3600);
    EXPECT_EQ(stage.harness.find("notificationBanner"), nullptr);
    EXPECT_EQ(stage.app->heard, (std::vector<std::string> { "active 提醒一" }));

    // Opened from its icon instead of the banner: the banner goes, and nobody hears of it.
    stage.remind(11, 30, "提醒二");
    stage.harness.background();
    stage.harness.advance(3600);
    ASSERT_NE(stage.harness.find("notificationBanner"), nullptr);
    stage.harness.foreground();
    EXPECT_EQ(stage.harness.find("notificationBanner"), nullptr);
    EXPECT_EQ(stage.app->heard, (std::vector<std::string> { "active 提醒一" }));
}

TEST(HeadlessBanner, AScriptTapsTheBannerByName)
{
    SandboxGuard sandbox;
    auto app = std::make_shared<ListeningDemo>();
    HostOptions options;
    options.dateTime = "2020-05-23 10:00:00";
    HeadlessHost host(options, [&] { return app; });
    ASSERT_TRUE(host.launch());
    LocalNotification n;
    n.fireDate = dateFrom(2020, 5, 23, 10, 5);
    n.alertBody = "开会";
    Application::shared().scheduleLocalNotification(n);
    std::istringstream script("background\nadvance 600\ndump\ntap notificationBanner\n");
    std::ostringstream out;
    EXPECT_TRUE(host.runScript(script, out)) << out.str();
    EXPECT_NE(out.str().find("NotificationBanner \"notificationBanner\""), std::string::npos) << out.str();
    EXPECT_EQ(app->heard, (std::vector<std::string> { "inactive 开会" }));
}
