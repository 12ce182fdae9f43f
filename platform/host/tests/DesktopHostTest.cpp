#include "platform/foundation/Sandbox.h"
#include "platform/host/demo/DemoApp.h"
#include "testing/AppHarness.h"
#include "testing/SandboxGuard.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

using namespace qk;

// The desktop host opens a real window (under a virtual X server) and shows what the headless
// host renders.
TEST(DesktopHost, AWindowUnderXvfbShowsTheSameScreen)
{
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    SandboxGuard sandbox;
    auto shot = (std::filesystem::path(sandbox.home()) / "desktop.png").string();
    std::string command
        = std::string("ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 640x800x24' ")
        + QK_HOST_DEMO + " --device 320x568 --scale 1 --date '2020-05-23 10:00:00' --home '" + sandbox.home()
        + "' --screenshot '" + shot + "' --quit-after 1.5 > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // The demo chimes at launch: the sound went through SDL's (dummy) device, not the null sink.
    std::string log = files::read(files::join(sandbox.home(), "Library/Logs/app.log")).value_or("");
    EXPECT_NE(log.find("audio: SDL plays at"), std::string::npos) << log;
    auto mixed = log.find("audio: mixed ");
    ASSERT_NE(mixed, std::string::npos) << log;
    EXPECT_GT(std::stoll(log.substr(mixed + 13)), 0) << log;
    Image desktop = Image::fromFile(shot);
    ASSERT_TRUE(desktop);
    ASSERT_EQ(desktop.pixelWidth(), 320);
    ASSERT_EQ(desktop.pixelHeight(), 568);

    qk::testing::AppHarness::Options options;
    options.scale = 1;
    qk::testing::AppHarness harness([] { return std::make_shared<demo::DemoDelegate>(); }, options);
    ASSERT_TRUE(harness.launch());
    Image headless = harness.screenshot();
    double difference = 0;
    for (int y = 0; y < 568; ++y)
        for (int x = 0; x < 320; ++x) {
            Color a = desktop.pixel(x, y), b = headless.pixel(x, y);
            difference += std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
        }
    EXPECT_LT(difference / (320 * 568 * 3), 0.01);
}
