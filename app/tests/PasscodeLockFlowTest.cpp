// The lock at launch as a user meets it: the real delegate over a sandbox whose settings hold a
// code; a wrong code, a swipe, two trips to the background, then the right code.
#include "MainScreenStage.h"
#include "app/QKCalendarAppDelegate.h"
#include "engine/QKGlobalCaptions.h"
#include "pages/SubsystemCalls.h"
#include "pages/Subsystems.h"
#include "platform/ui/AlertView.h"
#include "settings/QKPasswordSetUpViewController.h"

#include <gtest/gtest.h>

namespace {

int viewsTagged(qk::View& root, int tag)
{
    int found = 0;
    for (const auto& child : root.subviews())
        found += child->tag() == tag;
    return found;
}

TEST(PasscodeLockFlow, TheLockAtLaunchOpensOnlyForTheStoredCode)
{
    qk::SandboxGuard sandbox(qk::SandboxGuard::Options { qk::builtBundle() });
    QKGlobal::ResetGlobalDictionaries();
    PageRegistry::forgetAll();
    SubsystemCalls::forgetAll();
    qk::files::copy(qk::builtBundle() + "/vazodezad.db", QKGlobal::UserDatabasePath());
    qk::testing::LocalContentServer server;
    server.useAsContentServer();
    mainscreen::registerStandIns([](const mainscreen::Opened&) {});
    registerSettingsPages();
    QKGlobal::SetQKSettingsValue("QKSETTINGS_PWDGL", qk::Plist::array({ qk::Plist("1"), qk::Plist("1234") }));
    ASSERT_TRUE(QKGlobal::SaveGlobalDictQKSettings());
    QKGlobal::ResetGlobalDictionaries();

    std::shared_ptr<QKCalendarAppDelegate> app;
    qk::testing::AppHarness::Options options;
    options.device = qk::DeviceClass::Phone4;
    options.dateTime = "2026-05-23 10:00:00";
    {
        qk::testing::AppHarness harness([&] { return app = std::make_shared<QKCalendarAppDelegate>(); }, options);
        ASSERT_TRUE(harness.launch());
        harness.advance(1);
        auto& root = *app->rootController()->view();
        ASSERT_EQ(viewsTagged(root, QKCalendarAppDelegate::kPasscodeTag), 1);
        EXPECT_TRUE(harness.find("fanhui") == nullptr); // hidden: nothing lies behind the lock
        harness.saveScreenshot("passcode-lock-launch");

        for (char c : std::string("9999"))
            harness.type(std::string(1, c));
        harness.advance(1);
        auto alerts = qk::AlertView::visibleAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0]->message(), QKGlobal::GetCaptionByKey("QKSETTINGS_PWDERROR"));
        alerts[0]->dismissWithClickedButtonIndex(0, qk::Animated::No);
        harness.swipe({ 40, 200 }, { 280, 200 });
        harness.advance(1);
        EXPECT_EQ(viewsTagged(root, QKCalendarAppDelegate::kPasscodeTag), 1);
        for (int trip = 0; trip < 2; ++trip) {
            harness.background();
            harness.advance(5);
            harness.foreground();
            harness.advance(1);
            EXPECT_EQ(viewsTagged(root, QKCalendarAppDelegate::kPasscodeTag), 1);
        }

        for (char c : std::string("1234"))
            harness.type(std::string(1, c));
        harness.advance(1);
        EXPECT_EQ(viewsTagged(root, QKCalendarAppDelegate::kPasscodeTag), 0);
        EXPECT_NE(harness.find("btnshezhi"), nullptr);
        harness.advance(1);
    }
    PageRegistry::forgetAll();
    SubsystemCalls::forgetAll();
    QKGlobal::ResetGlobalDictionaries();
}

} // namespace
