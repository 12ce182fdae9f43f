#include "platform/host/LaunchPicture.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/host/HeadlessHost.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "testing/SandboxGuard.h"

#include <gtest/gtest.h>

using namespace qk;

namespace {

// An application that pauses its launch on the main thread, as a launch may, looking at the
// screen before and after the pause; then it shows a blue window.
struct PausingApp : ApplicationDelegate {
    HeadlessHost* host = nullptr;
    Image beforePause, afterPause;
    Seconds paused {};

    bool didFinishLaunching(Application&) override
    {
        beforePause = host->screenshot();
        Time start = Clock::current()->now();
        Clock::current()->sleep(Seconds(0.5));
        paused = Clock::current()->now() - start;
        afterPause = host->screenshot();
        window = std::make_shared<Window>(Screen::main().bounds());
        window->setBackgroundColor(Color::rgb255(0, 0, 255));
        window->makeKeyAndVisible();
        return true;
    }
};

// A launch picture of 160x240 points drawn at 2x: red above its middle, green below.
void writeLaunchPicture(const std::string& bundle)
{
    Image picture = Image::render({ 160, 240 }, 2, [](GraphicsContext& context) {
        context.setFillColor(Color::rgb255(255, 0, 0));
        context.fillRect({ 0, 0, 160, 120 });
        context.setFillColor(Color::rgb255(0, 255, 0));
        context.fillRect({ 0, 120, 160, 120 });
    });
    ASSERT_TRUE(picture.writePNG(files::join(bundle, "Default@2x.png")));
}

bool near(Color a, Color b)
{
    return std::abs(a.r - b.r) < 0.02 && std::abs(a.g - b.g) < 0.02 && std::abs(a.b - b.b) < 0.02;
}

} // namespace

// Until the application has a window, the screen shows the bundle's launch picture, filling the
// screen whatever its proportions, also while the launch pauses the main thread; black without
// one. The application's first frame replaces it.
TEST(LaunchPicture, ShowsFromTheLaunchUntilTheApplicationsWindow)
{
    const Color red = Color::rgb255(255, 0, 0), green = Color::rgb255(0, 255, 0), black = Color::black(),
                blue = Color::rgb255(0, 0, 255);
    struct Case {
        const char* device;
        double scale;
        bool picture;
        Color top, bottom;
    } cases[] = {
        { "320x568", 2, true, red, green },
        { "320x480", 3, true, red, green },
        { "414x736", 3, true, red, green },
        { "375x667", 2, false, black, black },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " at " + std::to_string(c.scale) + (c.picture ? "" : ", no picture"));
        SandboxGuard sandbox;
        if (c.picture)
            writeLaunchPicture(sandbox.bundle());
        HostOptions options;
        options.device = *Screen::parseDeviceClass(c.device);
        options.scale = c.scale;
        options.dateTime = "2020-05-23 10:00:00";
        auto app = std::make_shared<PausingApp>();
        HeadlessHost host(options, [&] { return app; });
        app->host = &host;
        ASSERT_TRUE(host.launch());

        Size points = Screen::main().bounds().size;
        EXPECT_EQ(app->paused, Seconds(0.5));
        for (const Image& shown : { app->beforePause, app->afterPause }) {
            ASSERT_EQ(shown.pixelWidth(), int(points.width * c.scale));
            ASSERT_EQ(shown.pixelHeight(), int(points.height * c.scale));
            EXPECT_TRUE(near(shown.pixel(4, 4), c.top));
            EXPECT_TRUE(near(shown.pixel(shown.pixelWidth() - 4, shown.pixelHeight() - 4), c.bottom));
        }
        EXPECT_TRUE(near(host.screenshot().pixel(4, 4), blue));
    }
}

// The window's icon is the picture the bundle's Info.plist names (with or without ".png"), its
// "@2x" drawing first; none without the name or the picture.
TEST(LaunchPicture, TheApplicationIconIsThePictureTheInfoPlistNames)
{
    struct Case {
        const char* iconFile; // null: no key
        const char* written; // the bundle's picture file, null: none
        int width; // of the icon found, 0: none
    } cases[] = {
        { "Icon", "Icon@2x.png", 48 },
        { "Icon.png", "Icon@2x.png", 48 },
        { "Icon", "Icon.png", 48 },
        { nullptr, "Icon@2x.png", 0 },
        { "Icon", nullptr, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.iconFile ? c.iconFile : "no key") + ", " + (c.written ? c.written : "no file"));
        SandboxGuard sandbox;
        Plist info = Plist::dictionary();
        info.set("CFBundleDisplayName", "历书");
        if (c.iconFile)
            info.set("CFBundleIconFile", c.iconFile);
        ASSERT_TRUE(info.writeFile(files::join(sandbox.bundle(), "Info.plist"), Plist::Atomically::Yes));
        if (c.written) {
            Image icon = Image::render({ 24, 24 }, 2, [](GraphicsContext& context) {
                context.setFillColor(Color::rgb255(192, 57, 43));
                context.fillRect({ 0, 0, 24, 24 });
            });
            ASSERT_TRUE(icon.writePNG(files::join(sandbox.bundle(), c.written)));
        }
        Image icon = applicationIcon();
        EXPECT_EQ(icon.pixelWidth(), c.width);
        if (c.width) {
            EXPECT_TRUE(near(icon.pixel(24, 24), Color::rgb255(192, 57, 43)));
        }
    }
}
