// The main screen's gift with the switch file the samples ship ("11"): from launch, through the
// application delegate's own reading of the switches, to the recommended-apps list they offer.
#include "MainScreenStage.h"
#include "app/AWLoadingView.h"
#include "app/AWTableViewController.h"
#include "app/QKCalendarAppDelegate.h"
#include "app/WallPages.h"
#include "engine/QKGlobalSettings.h"
#include "pages/PageRegistry.h"
#include "pages/SubsystemCalls.h"
#include "platform/net/ServiceURLs.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "testing/AppHarness.h"
#include "testing/LocalContentServer.h"
#include "testing/SandboxGuard.h"
#include "testing/VirtualClock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The whole program's delegate over the samples as the build lays them out, served on a free
// port with their own address; the wall is the real one, every other page a stand-in.
struct GiftStage {
    GiftStage(qk::DeviceClass device, int script)
        : sandbox(qk::SandboxGuard::Options { qk::builtBundle() })
    {
        QKGlobal::ResetGlobalDictionaries();
        PageRegistry::forgetAll();
        SubsystemCalls::forgetAll();
        QKCalendarAppDelegate::setPendingMemoKey("");
        qk::AdNetwork::reset();
        qk::files::copy(qk::builtBundle() + "/vazodezad.db", QKGlobal::UserDatabasePath());
        std::filesystem::copy(qk::builtBundle() + "/../sample-content", server.folder(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        server.server().setFillsOwnAddress(true);
        server.useAsContentServer();
        mainscreen::registerStandIns([](const mainscreen::Opened&) {});
        registerWallPages();
        QKGlobal::SetQKSettingsValue("QKSettings_ZT", qk::Plist(script));
        EXPECT_TRUE(QKGlobal::SaveGlobalDictQKSettings());
        QKGlobal::ResetGlobalDictionaries();
        qk::testing::AppHarness::Options options;
        options.device = device;
        options.dateTime = "2026-05-23 10:00:00";
        harness = std::make_unique<qk::testing::AppHarness>(
            [this] { return app = std::make_shared<QKCalendarAppDelegate>(); }, options);
    }
    ~GiftStage()
    {
        if (app)
            harness->advance(1);
        harness.reset();
        qk::ServiceURLs::reset();
        PageRegistry::forgetAll();
        SubsystemCalls::forgetAll();
        qk::AdNetwork::reset();
        QKGlobal::ResetGlobalDictionaries();
        qk::Screen::main().setDeviceClass(qk::DeviceClass::Phone4);
    }

    // Launched, past the delegate's reading of the switch files.
    bool launch()
    {
        if (!harness->launch())
            return false;
        harness->advance(1);
        // The HTTP client answers from its own thread; the delegate says when it has settled.
        bool settled = qk::testing::pumpUntil([&] {
            for (const auto& line : sandbox.logLines())
                if (line.find("remote switches:") != std::string::npos)
                    return true;
            return false;
        });
        harness->advance(1);
        return settled;
    }
    bool giftShown() const
    {
        auto& entry = *app->rootController()->douMengListView;
        return !entry.isHidden() && entry.superview() && !entry.superview()->isHidden();
    }
    // A tap on the gift; the wall it opened, once its list has come.
    AWTableViewController* tapGift()
    {
        if (!harness->tap("jingpinButton"))
            return nullptr;
        harness->advance(1);
        auto* wall = dynamic_cast<AWTableViewController*>(app->navigationController()->topViewController());
        if (wall) {
            qk::testing::pumpUntil([&] { return !wall->isRequesting(); });
            harness->advance(1);
        }
        return wall;
    }
    std::vector<std::string> listed(const AWTableViewController& wall) const
    {
        std::vector<std::string> titles;
        for (const auto& item : wall.adDataModels())
            titles.push_back(item.title);
        return titles;
    }
    std::string size() const
    {
        auto bounds = qk::Screen::main().bounds();
        return std::to_string(int(bounds.width())) + "x" + std::to_string(int(bounds.height()));
    }

    qk::SandboxGuard sandbox;
    qk::testing::LocalContentServer server;
    std::shared_ptr<QKCalendarAppDelegate> app;
    std::unique_ptr<qk::testing::AppHarness> harness;
};

// With the samples' "11" the main screen shows the gift, and a tap on it opens the sample list,
// again on a second visit; with the content server gone meanwhile the list says it failed and
// the way back works. The gift used to show and do nothing.
TEST(RecommendedAppsFlow, TheSamplesGiftOpensTheirList)
{
    const std::vector<std::string> samples { "示例应用一", "示例应用二", "示例应用三" };
    for (auto device : { qk::DeviceClass::Phone35, qk::DeviceClass::Phone47, qk::DeviceClass::Phone55 }) {
        for (int script : { 0, 1 }) {
            GiftStage stage(device, script);
            ASSERT_TRUE(stage.launch());
            std::string name = stage.size() + (script ? "-ft" : "");
            SCOPED_TRACE(name);
            EXPECT_EQ(stage.app->jingPinWallAdID(), 1);
            ASSERT_TRUE(stage.giftShown());
            stage.harness->saveScreenshot("gift-main-" + name);
            for (int visit = 0; visit < 2; ++visit) {
                auto* wall = stage.tapGift();
                ASSERT_TRUE(wall) << "visit " << visit;
                EXPECT_EQ(stage.listed(*wall), samples);
                if (visit == 0)
                    stage.harness->saveScreenshot("gift-wall-" + name);
                ASSERT_TRUE(stage.harness->tap("backbutton1"));
                stage.harness->advance(1);
                EXPECT_EQ(stage.app->navigationController()->topViewController(), stage.app->rootController().get());
            }

            qk::ServiceURLs::setBase(qk::Service::Content, "http://127.0.0.1:9");
            auto* wall = stage.tapGift();
            ASSERT_TRUE(wall);
            EXPECT_TRUE(wall->adDataModels().empty());
            EXPECT_FALSE(wall->loadingView->isHidden());
            ASSERT_TRUE(stage.harness->tap("backbutton1"));
            stage.harness->advance(1);
            EXPECT_EQ(stage.app->navigationController()->topViewController(), stage.app->rootController().get());
        }
    }
}

// With the content server down from launch the switches stay off: no gift to tap.
TEST(RecommendedAppsFlow, WithoutTheContentServerNoGiftShows)
{
    GiftStage stage(qk::DeviceClass::Phone4, 0);
    qk::ServiceURLs::setBase(qk::Service::Content, "http://127.0.0.1:9");
    ASSERT_TRUE(stage.launch());
    EXPECT_FALSE(stage.giftShown());
    EXPECT_EQ(stage.app->navigationController()->topViewController(), stage.app->rootController().get());
}

} // namespace
