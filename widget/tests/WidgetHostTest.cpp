// The widget host program with the built plug-in: pictures at each screen width, headless and in a
// window, and one-line errors for what it cannot load.
#include "widget/tests/WidgetFixture.h"

#include "platform/foundation/Sandbox.h"
#include "platform/graphics/Image.h"
#include "testing/ChildServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace {

struct HostRun {
    int status = -1;
    std::string output;
};

// Runs the host through the shell and waits for it. The arguments are pasted in as they are, so
// callers quote their own paths, and a prefix must end in a space because the program's path
// follows it directly. A fixture has to be alive, since the output file lies in the sandbox home.
HostRun runHost(const std::string& arguments, const std::string& prefix = "")
{
    std::string output = qk::Sandbox::home() + "/host-output.txt";
    // A leak report would add lines and change the exit status, and the dummy driver needs no
    // sound device. Standard error joins the same file, so a test for silence covers both streams.
    std::string command = "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy " + qk::childServices() + prefix + std::string(QK_WIDGET_HOST)
        + " " + arguments + " > '" + output + "' 2>&1 </dev/null";
    int raw = std::system(command.c_str());
    std::ifstream in(output);
    std::stringstream text;
    text << in.rdbuf();
    return { WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str() };
}

std::string common()
{
    return std::string("--plugin '") + QK_WIDGET_PLUGIN + "' --home '" + qk::Sandbox::home() + "' --bundle '"
        + qk::Sandbox::bundle() + "' --date '2020-05-23 10:00:00' --content-url http://127.0.0.1:9";
}

std::string outputFolder()
{
    const char* build = std::getenv("QK_BUILD_DIR");
    auto folder = std::filesystem::path(build ? build : "/tmp") / "test-output";
    std::filesystem::create_directories(folder);
    return folder.string();
}

TEST(WidgetHost, PicturesOfTheWidgetAtEachScreenWidth)
{
    WidgetFixture fixture;
    for (int width : { 320, 375, 414, 768 }) {
        std::string picture = outputFolder() + "/widget-host-" + std::to_string(width) + ".png";
        // This folder outlives the sandbox, so a picture from an earlier run could otherwise be
        // taken for this one's.
        std::filesystem::remove(picture);
        HostRun run
            = runHost(common() + " --headless --width " + std::to_string(width) + " --screenshot '" + picture + "'");
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output, ""); // a quiet terminal
        qk::Image image = qk::Image::fromFile(picture);
        ASSERT_TRUE(image) << picture;
        // No scale is passed, and the picture is expected at two pixels per point: width 375 gives
        // 750, while the height stays 200 at each width.
        EXPECT_EQ(image.pixelWidth(), width * 2);
        EXPECT_EQ(image.pixelHeight(), 200);
    }
}

TEST(WidgetHost, InAWindow)
{
    if (std::system("command -v xvfb-run > /dev/null") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    WidgetFixture fixture;
    std::string picture = qk::Sandbox::home() + "/window.png";
    // The windowed run has to end by itself, because runHost waits for it; 414 points at scale 2
    // make the 828 pixels below.
    HostRun run
        = runHost(common() + " --width 414 --scale 2 --screenshot '" + picture + "' --quit-after 1", "xvfb-run -a ");
    ASSERT_EQ(run.status, 0) << run.output;
    qk::Image image = qk::Image::fromFile(picture);
    ASSERT_TRUE(image);
    EXPECT_EQ(image.pixelWidth(), 828);
    EXPECT_EQ(image.pixelHeight(), 200);
}

// Without --bundle the host finds the build's bundle as the program does: the widget shows the
// day's lunar month and festival with its captions, and the terminal stays quiet.
TEST(WidgetHost, WithoutABundleItFindsTheBuildsOwn)
{
    WidgetFixture fixture;
    fixture.addFestival({ .title = "世界水日", .country = 1, .cycle = 4, .month = 5, .day = 23 });
    fixture.handOver();
    std::string script = qk::Sandbox::home() + "/widget.txt", tree = qk::Sandbox::home() + "/widget-tree.txt";
    // The temporary stream closes at the end of the statement, so the whole script is written
    // before the host starts.
    std::ofstream(script) << "launch\nadvance 1\ndump " << tree << "\n";
    // The shared arguments would name the bundle, so they are spelled out here without it, and the
    // prefix below drops QK_BUNDLE from the environment too.
    std::string arguments = std::string("--plugin '") + QK_WIDGET_PLUGIN + "' --home '" + qk::Sandbox::home()
        + "' --date '2020-05-23 10:00:00' --content-url http://127.0.0.1:9 --width 375 --script '" + script + "'";
    HostRun run = runHost(arguments, "env -u QK_BUNDLE ");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "");
    std::ifstream in(tree);
    std::stringstream dump;
    dump << in.rdbuf();
    EXPECT_NE(dump.str().find("闰四月初一"), std::string::npos) << dump.str();
    EXPECT_NE(dump.str().find("世界水日"), std::string::npos) << dump.str();
}

TEST(WidgetHost, WhatItCannotUseIsNamedInOneLine)
{
    WidgetFixture fixture;
    struct Case {
        std::string arguments;
        std::string says;
    };
    // The second case names a file that exists but is no plug-in, the host itself. The last is
    // complete but for its negative width, so the width is what the host must name.
    for (const auto& c :
        { Case { "--plugin /no/such/plugin.so --home /tmp --headless", "cannot load /no/such/plugin.so" },
            Case { std::string("--plugin '") + QK_WIDGET_HOST + "' --home /tmp --headless", "cannot load" },
            Case { std::string("--plugin '") + QK_WIDGET_PLUGIN + "' --headless", "no home given" },
            Case { common() + " --width -5 --headless", "width" } }) {
        // With QK_HOME taken out of the environment, the third case gets no home from there
        // either.
        HostRun run = runHost(c.arguments, "env -u QK_HOME ");
        EXPECT_EQ(run.status, 2) << c.arguments;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    }
}

} // namespace
