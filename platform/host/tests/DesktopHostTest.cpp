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
    struct Case {
        double scale;
        const char* display;
        const char* window; // as the log names it
        int width, height; // of the screenshot: always at the scale asked for
    } cases[] = {
        { 1, "640x800", "a 320x568 window", 320, 568 },
        { 2, "1280x1200", "a 640x1136 window", 640, 1136 },
        // A display too low for the scale: the window is fitted, the screenshot is not.
        { 2, "1024x768", "a 433x768 window", 640, 1136 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.display) + " at " + std::to_string(c.scale));
        SandboxGuard sandbox;
        auto shot = (std::filesystem::path(sandbox.home()) / "desktop.png").string();
        auto terminal = (std::filesystem::path(sandbox.home()) / "terminal.txt").string();
        std::string command
            = std::string("ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 ") + c.display
            + "x24' " + QK_HOST_DEMO + " --device 320x568 --scale " + std::to_string(c.scale)
            + " --date '2020-05-23 10:00:00' --home '" + sandbox.home() + "' --screenshot '" + shot
            + "' --quit-after 1.5 > '" + terminal + "' 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        // The demo chimes at launch: the sound went through SDL's (dummy) device, not the null sink.
        std::string log = files::read(files::join(sandbox.home(), "Library/Logs/app.log")).value_or("");
        EXPECT_NE(log.find("audio: SDL plays at"), std::string::npos) << log;
        auto mixed = log.find("audio: mixed ");
        ASSERT_NE(mixed, std::string::npos) << log;
        EXPECT_GT(std::stoll(log.substr(mixed + 13)), 0) << log;
        EXPECT_NE(log.find(c.window), std::string::npos) << log;
        Image desktop = Image::fromFile(shot);
        ASSERT_TRUE(desktop);
        ASSERT_EQ(desktop.pixelWidth(), c.width);
        ASSERT_EQ(desktop.pixelHeight(), c.height);

        qk::testing::AppHarness::Options options;
        options.scale = c.scale;
        qk::testing::AppHarness harness([] { return std::make_shared<demo::DemoDelegate>(); }, options);
        ASSERT_TRUE(harness.launch());
        Image headless = harness.screenshot();
        double difference = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                Color a = desktop.pixel(x, y), b = headless.pixel(x, y);
                difference += std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
            }
        EXPECT_LT(difference / (c.width * c.height * 3), 0.01);
    }
}

// The sound libraries' complaints on a machine without a sound card (this one, in the usual test
// run) go to the log, not the terminal.
TEST(DesktopHost, NoSoundCardLeavesTheTerminalQuiet)
{
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    SandboxGuard sandbox;
    auto terminal = (std::filesystem::path(sandbox.home()) / "terminal.txt").string();
    std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 xvfb-run -a ") + QK_HOST_DEMO
        + " --date '2020-05-23 10:00:00' --home '" + sandbox.home() + "' --quit-after 1 > '" + terminal + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(files::read(terminal).value_or("?"), "");
    std::string log = files::read(files::join(sandbox.home(), "Library/Logs/app.log")).value_or("");
    EXPECT_TRUE(
        log.find("sounds are not played") != std::string::npos || log.find("audio: SDL plays at") != std::string::npos)
        << log;
}
