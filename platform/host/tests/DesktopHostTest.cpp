#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/host/demo/DemoApp.h"
#include "testing/AppHarness.h"
#include "testing/SandboxGuard.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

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

namespace {

// Runs the demo in a virtual display with the sandbox's home and bundle, writing its present times
// to `times`, and quitting after `quitAfter` seconds; once its first frame is shown, with the window
// open, the shell runs `whileShown`, the program's pid in $program, which waits for its end. The
// exit status of the whole.
int runDemoShown(const SandboxGuard& sandbox, const std::string& times, int quitAfter, const std::string& whileShown)
{
    std::string command
        = std::string("ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a sh -c '") + QK_HOST_DEMO
        + " --date \"2020-05-23 10:00:00\" --home \"" + sandbox.home() + "\" --bundle \"" + sandbox.bundle()
        + "\" --present-times \"" + times + "\" --quit-after " + std::to_string(quitAfter)
        + " & program=$!; until grep -q \"first frame\" \"" + times
        + "\" 2>/dev/null || ! kill -0 $program 2>/dev/null; do sleep 0.05; done; " + whileShown + "' > /dev/null 2>&1";
    return std::system(command.c_str());
}

// A picture of one colour at 2x, for the bundle.
bool writeFilledPicture(const std::string& path, Size points, Color color)
{
    Image picture = Image::render(points, 2, [&](GraphicsContext& context) {
        context.setFillColor(color);
        context.fillRect({ 0, 0, points.width, points.height });
    });
    return picture.writePNG(path);
}

} // namespace

// The window shows the bundle's launch picture as soon as it opens and the application's first
// frame after it; its pixels are the window's own, so the GL stack (libGL, GLX, a DRI driver and
// its compiler) never enters the process.
TEST(DesktopHost, TheWindowShowsTheLaunchPictureFirstWithoutTheGraphicsStack)
{
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    SandboxGuard sandbox;
    ASSERT_TRUE(
        writeFilledPicture(files::join(sandbox.bundle(), "Default@2x.png"), { 320, 568 }, Color::rgb255(40, 160, 90)));
    std::string times = files::join(sandbox.home(), "present-times.txt");
    std::string maps = files::join(sandbox.home(), "graphics-stack.txt");
    // The process's map is read once the first frame is shown, while the window is still open.
    ASSERT_EQ(runDemoShown(sandbox, times, 2,
                  "grep -E \"/(libGL|libGLX|libEGL|libLLVM|libgallium)|_dri[.]so\" /proc/$program/maps > \"" + maps
                      + "\"; wait $program"),
        0);
    std::istringstream lines(files::read(times).value_or(""));
    std::vector<std::pair<double, std::string>> presents;
    double at = 0;
    std::string what;
    while (lines >> at && std::getline(lines >> std::ws, what))
        presents.emplace_back(at, what);
    ASSERT_EQ(presents.size(), 2u) << files::read(times).value_or("");
    EXPECT_EQ(presents[0].second, "launch picture");
    EXPECT_EQ(presents[1].second, "first frame");
    EXPECT_LE(presents[0].first, presents[1].first);
    EXPECT_EQ(files::read(maps).value_or("?"), "");
}

// The window goes by the name and the icon the bundle's Info.plist gives the program, as a
// desktop's task bar and title bar show them.
TEST(DesktopHost, TheWindowHasTheBundlesNameAndIcon)
{
    if (std::system("command -v xvfb-run > /dev/null 2>&1 && command -v xprop > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run or xprop is not installed";
    SandboxGuard sandbox;
    Plist info = Plist::dictionary();
    info.set("CFBundleDisplayName", "Demo Almanac");
    info.set("CFBundleIconFile", "Icon");
    ASSERT_TRUE(info.writeFile(files::join(sandbox.bundle(), "Info.plist"), Plist::Atomically::Yes));
    ASSERT_TRUE(
        writeFilledPicture(files::join(sandbox.bundle(), "Icon@2x.png"), { 16, 16 }, Color::rgb255(192, 57, 43)));
    std::string times = files::join(sandbox.home(), "present-times.txt");
    std::string properties = files::join(sandbox.home(), "properties.txt");
    ASSERT_EQ(runDemoShown(sandbox, times, 30,
                  "xprop -name \"Demo Almanac\" -notype -f _NET_WM_ICON 32c _NET_WM_NAME _NET_WM_ICON > \"" + properties
                      + "\"; kill -TERM $program; wait $program"),
        0);
    std::string shown = files::read(properties).value_or("");
    EXPECT_NE(shown.find("_NET_WM_NAME = \"Demo Almanac\""), std::string::npos) << shown;
    // Its width and height, then its first pixel (ARGB).
    EXPECT_NE(shown.find("_NET_WM_ICON = 32, 32, " + std::to_string(0xffc0392bu) + ","), std::string::npos)
        << shown.substr(0, 200);
}
