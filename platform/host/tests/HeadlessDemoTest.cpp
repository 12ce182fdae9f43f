#include "platform/device/AudioOutput.h"
#include "platform/foundation/Clock.h"
#include "platform/host/demo/DemoApp.h"
#include "testing/AppHarness.h"
#include "testing/SandboxGuard.h"

#include <ctime>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace qk;

namespace {

std::shared_ptr<demo::DemoDelegate> s_delegate;

std::unique_ptr<qk::testing::AppHarness> launchDemo(DeviceClass device)
{
    qk::testing::AppHarness::Options options;
    options.device = device;
    auto harness = std::make_unique<qk::testing::AppHarness>(
        [] {
            s_delegate = std::make_shared<demo::DemoDelegate>();
            return s_delegate;
        },
        options);
    EXPECT_TRUE(harness->launch());
    return harness;
}

std::string text(const qk::testing::AppHarness& harness, const char* name)
{
    auto* label = harness.find<Label>(name);
    return label ? label->text() : "(missing)";
}

} // namespace

class DemoScreen : public ::testing::TestWithParam<DeviceClass> {
protected:
    SandboxGuard sandbox;
};

TEST_P(DemoScreen, TapsSwipesPushesAndSlideInsRunOnTheClock)
{
    auto launched = launchDemo(GetParam());
    auto& harness = *launched;
    Size screen = Screen::pointSize(GetParam());
    EXPECT_EQ(Application::shared().state(), Application::State::Active);

    // Taps reach the right targets; a tap between buttons reaches none.
    EXPECT_TRUE(harness.tap("tapMe"));
    EXPECT_TRUE(harness.tap("tapMe"));
    harness.tap(Point { screen.width / 2, 150 });
    EXPECT_EQ(text(harness, "counter"), "点了 2 次");

    // One long swipe fires once.
    harness.swipe({ screen.width - 20, 420 }, { 20, 420 }, 0.3);
    EXPECT_EQ(text(harness, "swipes"), "滑了 1 次");

    // The pushed screen replaces the home screen once its animation is over.
    EXPECT_TRUE(harness.tap("push"));
    EXPECT_NE(harness.find("title"), nullptr);
    harness.advance(1);
    EXPECT_EQ(harness.find("title"), nullptr);
    EXPECT_EQ(text(harness, "secondTitle"), "第二页");
    harness.saveScreenshot("demo-second-" + std::to_string(int(screen.width)));
    EXPECT_TRUE(harness.tap("back"));
    harness.advance(1);
    EXPECT_EQ(harness.find("secondTitle"), nullptr);
    EXPECT_EQ(text(harness, "counter"), "点了 2 次");

    // The slide-in page comes in over 0.3 s and removes itself when its way out is done.
    EXPECT_TRUE(harness.tap("slide"));
    View* page = harness.find("slideIn");
    ASSERT_NE(page, nullptr);
    harness.advance(0.1);
    double partWay = page->presentationValues().transform.tx;
    EXPECT_GT(partWay, 0);
    EXPECT_LT(partWay, screen.width);
    harness.advance(0.3);
    EXPECT_EQ(page->presentationValues().transform.tx, 0);
    std::weak_ptr<View> weak = page->weak_from_this();
    EXPECT_TRUE(harness.tap("close"));
    EXPECT_FALSE(weak.expired());
    harness.advance(0.5);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(harness.find("slideIn"), nullptr);
}

TEST_P(DemoScreen, DumpAndScreenshotShowTheHomeScreen)
{
    auto launched = launchDemo(GetParam());
    auto& harness = *launched;
    Size screen = Screen::pointSize(GetParam());
    std::string w = std::to_string(int(screen.width)), h = std::to_string(int(screen.height));
    std::string dump = harness.dump();
    EXPECT_EQ(dump.substr(0, dump.find('\n')), "Window (0 0; " + w + " " + h + ")");
    EXPECT_NE(
        dump.find("Button \"push\" (" + std::to_string(int(screen.width) - 140) + " 130; 120 44)"), std::string::npos)
        << dump;
    EXPECT_NE(dump.find("Label \"footer\" (20 " + std::to_string(int(screen.height) - 60) + "; "), std::string::npos)
        << dump;
    EXPECT_NE(dump.find("MonthGlyph \"glyph\""), std::string::npos);

    Image shot = harness.screenshot();
    EXPECT_EQ(shot.pixelWidth(), int(screen.width * 2));
    EXPECT_EQ(shot.pixelHeight(), int(screen.height * 2));
    auto at = [&](double x, double y) { return shot.pixel(int(x * 2), int(y * 2)); };
    EXPECT_EQ(at(5, 5), Color::white());
    EXPECT_EQ(at(22, 252), Color::rgb255(12, 122, 246)); // the picture's corner
    Color glyph = at(screen.width - 70, 270); // the custom drawing's disc
    EXPECT_NEAR(glyph.r, 244 / 255.0, 0.02);
    EXPECT_NEAR(glyph.g, 140 / 255.0, 0.02);
    EXPECT_EQ(at(25, 135), *Color::fromHex("#3d3d3d")); // a button's face
    harness.saveScreenshot("demo-home-" + w);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, DemoScreen, ::testing::Values(DeviceClass::Phone4, DeviceClass::Phone55), [](const auto& device) {
        return device.param == DeviceClass::Phone4 ? std::string("320x568") : std::string("414x736");
    });

TEST(HeadlessScript, RunsCommandsAndStopsAtTheFirstBadLine)
{
    SandboxGuard sandbox;
    HostOptions options;
    options.dateTime = "2020-05-23 10:00:00";
    HeadlessHost host(options, [] { return std::make_shared<demo::DemoDelegate>(); });
    std::istringstream script(
        "# demo\nlaunch\ntap tapMe\n\nadvance 0.5\nbackground\nforeground\ndump\ntap nowhere\ntap tapMe\n");
    std::ostringstream out;
    EXPECT_FALSE(host.runScript(script, out));
    EXPECT_NE(out.str().find("text=\"点了 1 次\""), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("line 9: no visible view named nowhere"), std::string::npos) << out.str();
    EXPECT_EQ(Application::shared().state(), Application::State::Active);
    // The virtual clock moved only as the script said.
    EXPECT_DOUBLE_EQ((now() - *options.startTime()).count(), 0.5);
}

// A program's script run ends as a window's close ends it: through the application's background,
// where an application hands over what must outlive the run. So does a script stopped by a bad line.
TEST(HeadlessScript, AScriptFileEndsThroughTheBackground)
{
    struct Delegate : demo::DemoDelegate {
        int backgrounds = 0;
        void didEnterBackground(Application&) override { ++backgrounds; }
    };
    struct Case {
        const char* script;
        int status;
    } cases[] = { { "launch\ntap tapMe\n", 0 }, { "launch\ntap nowhere\ntap tapMe\n", 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        SandboxGuard sandbox;
        std::string path = sandbox.home() + "/script.txt";
        std::ofstream(path) << c.script;
        auto delegate = std::make_shared<Delegate>();
        HostOptions options;
        HeadlessHost host(options, [&] { return delegate; });
        EXPECT_EQ(host.runScriptFile(path, "demo"), c.status);
        EXPECT_EQ(delegate->backgrounds, 1);
        EXPECT_EQ(Application::shared().state(), Application::State::Background);
    }
}

TEST(HeadlessScript, RawTouchesMakeTheGesturesTheirPathDraws)
{
    SandboxGuard sandbox;
    HostOptions options;
    options.dateTime = "2020-05-23 10:00:00";
    HeadlessHost host(options, [] { return std::make_shared<demo::DemoDelegate>(); });
    // A finger put down on the button and lifted there taps it; one dragged leftwards swipes.
    std::istringstream script("launch\ntouch began 80 152\ntouch ended 80 152\n"
                              "touch began 260 420\ntouch moved 220 420\nadvance 0.05\ntouch moved 150 421\n"
                              "touch ended 140 421\ndump\ntouch lifted 1 2\n");
    std::ostringstream out;
    EXPECT_FALSE(host.runScript(script, out));
    EXPECT_NE(out.str().find("text=\"点了 1 次\""), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("text=\"滑了 1 次\""), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("line 10: no touch phase lifted"), std::string::npos) << out.str();
}

TEST(HeadlessScript, SoundGoesToTheHostsNullSinkOnTheClock)
{
    SandboxGuard sandbox;
    HostOptions options;
    options.dateTime = "2020-05-23 10:00:00";
    HeadlessHost host(options, [] { return std::make_shared<demo::DemoDelegate>(); });
    ASSERT_TRUE(host.launch());
    auto sink = AudioOutput::nullSink();
    ASSERT_TRUE(sink);
    auto played = sink->played();
    ASSERT_EQ(played.size(), 1u); // the launch chime
    EXPECT_FALSE(played[0].stopped);
    host.advance(0.5);
    EXPECT_EQ(sink->played()[0].framesHeard(now()), 11025);
    host.advance(1);
    played = sink->played();
    EXPECT_TRUE(played[0].stopped);
    EXPECT_EQ(played[0].framesHeard(now()), played[0].sound->frames());
}

TEST(HeadlessScript, TapsByNameReachAWindowAboveTheMainOne)
{
    SandboxGuard sandbox;
    HostOptions options;
    options.dateTime = "2020-05-23 10:00:00";
    HeadlessHost host(options, [] { return std::make_shared<demo::DemoDelegate>(); });
    ASSERT_TRUE(host.launch());
    auto floating = std::make_shared<Window>(Rect { 40, 300, 240, 120 });
    floating->setWindowLevel(Window::levelAlert);
    int taps = 0;
    auto close = demo::makeButton("floatingClose", { 20, 60, 200, 44 }, "关闭");
    close->addTarget(ControlEvent::TouchUpInside, {}, [&](Control&) { ++taps; });
    floating->addSubview(close);
    floating->makeVisible();
    std::istringstream script("tap floatingClose\ntap tapMe\n");
    std::ostringstream out;
    EXPECT_TRUE(host.runScript(script, out)) << out.str();
    EXPECT_EQ(taps, 1);
    EXPECT_NE(host.dump().find("text=\"点了 1 次\""), std::string::npos);
    floating->setHidden(true);
}

// Each line that runs gets one line of processor time, in the script's order, with the frame
// painted after it; skipped lines get none, and a bad line stops the file too.
TEST(HeadlessScript, StepTimesListEachLineThatRanWithItsFrame)
{
    SandboxGuard sandbox;
    std::string error;
    auto options = HostOptions::parse(
        { "--date", "2020-05-23 10:00:00", "--step-times", sandbox.home() + "/t.txt", "--script", "-" }, error);
    ASSERT_TRUE(options) << error;
    HeadlessHost host(*options, [] { return std::make_shared<demo::DemoDelegate>(); });
    std::istringstream script("launch\nadvance 0.25\n# a comment\n\ntap tapMe\nadvance 0.5\ntap nowhere\nadvance 1\n");
    std::ostringstream out;
    double processorBefore = clockMilliseconds(CLOCK_PROCESS_CPUTIME_ID),
           monotonicBefore = clockMilliseconds(CLOCK_MONOTONIC);
    EXPECT_FALSE(host.runScript(script, out));
    double monotonicAfter = clockMilliseconds(CLOCK_MONOTONIC);
    struct Line {
        double processor, wall, end, busy;
        std::string text;
    };
    std::vector<Line> lines;
    std::ifstream file(sandbox.home() + "/t.txt");
    Line read;
    while (file >> read.processor >> read.wall >> read.end >> read.busy && std::getline(file >> std::ws, read.text))
        lines.push_back(read);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].text, "launch");
    EXPECT_EQ(lines[1].text, HeadlessHost::afterFirstFrame);
    EXPECT_EQ(lines[2].text, "advance 0.25");
    EXPECT_EQ(lines[3].text, HeadlessHost::longestPassAfterFirstFrame);
    EXPECT_EQ(lines[4].text, "tap tapMe");
    EXPECT_EQ(lines[5].text, "advance 0.5");
    // One pass of the main loop after the first frame is no longer than all of that time.
    EXPECT_LE(lines[3].wall, lines[1].wall + lines[2].wall + 0.001);
    // The launch's processor time counts from the process's start, not from its own line.
    EXPECT_GE(lines[0].processor, processorBefore);
    double end = monotonicBefore;
    for (const auto& line : lines) {
        EXPECT_GE(line.processor, 0) << line.text;
        EXPECT_GE(line.wall, 0) << line.text;
        // The main loop is busy for no longer than the line lasts.
        EXPECT_LE(line.busy, line.wall + 0.001) << line.text;
        // The lines end one after the other on the monotonic clock, each no earlier than its wall time allows.
        EXPECT_GE(line.end, end) << line.text;
        EXPECT_LE(line.end, monotonicAfter) << line.text;
        end = line.end;
    }
    EXPECT_GE(lines[5].end - lines[5].wall, lines[4].end - 0.001);
    // The frame after the last line that ran is painted already.
    ASSERT_TRUE(host.window());
    EXPECT_FALSE(Window::needsPaint());
}

TEST(HostOptions, ReadsTheCommandLine)
{
    std::string error;
    auto options = HostOptions::parse(
        { "--device", "414x736", "--date", "2020-05-23 08:00", "--time-zone", "Asia/Shanghai", "--script", "run.txt" },
        error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->device, DeviceClass::Phone55);
    EXPECT_TRUE(options->headless);
    // 08:00 in Shanghai is 00:00 UTC.
    EXPECT_EQ(options->startTime()->time_since_epoch().count(), 1590192000.0);
    EXPECT_FALSE(options->help || options->verbose);

    auto flags = HostOptions::parse({ "--verbose", "--time-zone", "UTC", "--help" }, error);
    ASSERT_TRUE(flags) << error;
    EXPECT_TRUE(flags->help && flags->verbose);
    auto window = HostOptions::parse({ "--scale", "1.5", "--quit-after", "0.5" }, error);
    ASSERT_TRUE(window) << error;
    EXPECT_EQ(window->scale, 1.5);
    EXPECT_EQ(window->quitAfter, 0.5);
    EXPECT_EQ(flags->timeZone, "UTC");

    struct Bad {
        std::vector<std::string> arguments;
        const char* error;
    } bad[] = {
        { { "--device", "640x960" }, "unknown device 640x960" },
        { { "--date", "yesterday" }, "cannot use the date yesterday" },
        { { "--date", "2026-02-29 10:00:00" }, "cannot use the date 2026-02-29" },
        { { "--home" }, "--home needs a value" },
        { { "--colour", "red" }, "unknown option --colour" },
        { { "--colour" }, "unknown option --colour" },
        { { "--time-zone", "Mars/Olympus_Mons" }, "unknown time zone Mars/Olympus_Mons" },
        { { "--time-zone", "../zoneinfo/UTC" }, "unknown time zone" },
        { { "--time-zone", "" }, "unknown time zone" },
        { { "--quit-after", "abc" }, "quit-after must be a number of seconds above 0, not abc" },
        { { "--quit-after", "2s" }, "not 2s" },
        { { "--quit-after", "0" }, "not 0" },
        { { "--scale", "2x" }, "scale must be a number between 0 and 4, not 2x" },
        { { "--scale", "nan" }, "not nan" },
    };
    for (auto& b : bad) {
        std::string why;
        EXPECT_FALSE(HostOptions::parse(b.arguments, why));
        EXPECT_NE(why.find(b.error), std::string::npos) << why;
    }
}
