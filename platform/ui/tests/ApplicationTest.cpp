#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/NextFrame.h"
#include "platform/ui/Screen.h"
#include "testing/VirtualClock.h"

#include <gtest/gtest.h>

using namespace qk;

namespace {

class Recorder : public ApplicationDelegate {
public:
    std::vector<std::string> calls;
    bool didFinishLaunching(Application&) override
    {
        calls.push_back("launch");
        return true;
    }
    void willResignActive(Application&) override { calls.push_back("resign"); }
    void didEnterBackground(Application&) override { calls.push_back("background"); }
    void willEnterForeground(Application&) override { calls.push_back("foreground"); }
    void didBecomeActive(Application&) override { calls.push_back("active"); }
    bool openURL(Application&, const std::string& url, const std::string&) override
    {
        calls.push_back("open " + url);
        return true;
    }
};

} // namespace

TEST(Application, LifeCycleStepsHappenOnceAndInOrder)
{
    qk::testing::VirtualClockGuard clock;
    Application& application = Application::shared();
    application.reset();
    auto recorder = std::make_shared<Recorder>();
    application.setDelegate(recorder);
    EXPECT_FALSE(application.openURL("QKCalendarRurEdurExtension://ExtensionTouch")); // not running yet
    EXPECT_TRUE(application.launch());
    EXPECT_FALSE(application.launch());
    application.enterBackground();
    application.enterBackground();
    application.becomeActive(); // only from inactive
    application.enterForeground();
    application.becomeActive();
    application.openURL("QKCalendarRurEdurExtension://ExtensionTouch");
    EXPECT_EQ(recorder->calls,
        (std::vector<std::string> { "launch", "active", "resign", "background", "foreground", "active",
            "open QKCalendarRurEdurExtension://ExtensionTouch" }));
    EXPECT_EQ(application.state(), Application::State::Active);
    application.reset();
}

// Work put off until after the next frame runs on the pass after the one that paints it, and not
// at all once its owner is gone.
TEST(Application, WorkAfterTheNextFrameRunsOnThePassAfterItsPaint)
{
    qk::testing::VirtualClockGuard clock;
    RunLoop& loop = RunLoop::main();
    loop.discardPending();
    std::vector<std::string> steps;
    loop.setPaintHook([&] { steps.push_back("paint"); });
    auto owner = std::make_shared<int>(0);
    auto gone = std::make_shared<int>(0);
    afterNextFrame(Owner(owner), [&] { steps.push_back("work"); });
    afterNextFrame(Owner(gone), [&] { steps.push_back("work of a gone owner"); });
    gone.reset();
    for (int pass = 0; pass < 3; ++pass)
        loop.pumpOnce();
    loop.setPaintHook({});
    EXPECT_EQ(steps, (std::vector<std::string> { "paint", "work", "paint", "paint" }));
}

TEST(Screen, DeviceClassesHaveTheirSizesAndScales)
{
    struct Case {
        const char* name;
        Size size;
        double scale;
    } cases[] = { { "320x480", { 320, 480 }, 2 }, { "320x568", { 320, 568 }, 2 }, { "375x667", { 375, 667 }, 2 },
        { "414x736", { 414, 736 }, 3 } };
    DeviceClass before = Screen::main().deviceClass();
    for (auto& c : cases) {
        auto device = Screen::parseDeviceClass(c.name);
        ASSERT_TRUE(device) << c.name;
        Screen::main().setDeviceClass(*device);
        EXPECT_EQ(Screen::main().bounds().size, c.size) << c.name;
        EXPECT_EQ(Screen::main().scale(), c.scale) << c.name;
        // What the engine's device-class checks read.
        EXPECT_EQ(deviceInfo().screenWidth, c.size.width) << c.name;
        EXPECT_EQ(deviceInfo().screenHeight, c.size.height) << c.name;
        EXPECT_EQ(deviceInfo().scale, c.scale) << c.name;
    }
    EXPECT_FALSE(Screen::parseDeviceClass("1024x768"));
    EXPECT_EQ(Application::systemVersion(), "8.0");
    Screen::main().setDeviceClass(before);
}
