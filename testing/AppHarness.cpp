/*
 * Builds a headless host from a test's options and adds steps that screen tests share: tapping a
 * table row, saving a picture, checking a label's fit. The constructors only translate the
 * options. tapRow drives the host through scroll, tap and clock advances, so it returns with
 * virtual time moved on by at least 1.1 seconds.
 */
#include "testing/AppHarness.h"

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

#include <cstdlib>
#include <filesystem>

namespace qk::testing {

namespace {

// Only what is copied here reaches the host, so a new option needs its own line.
HostOptions hostOptions(const AppHarness::Options& options)
{
    HostOptions host;
    host.device = options.device;
    host.dateTime = options.dateTime;
    host.timeZone = options.timeZone;
    host.home = options.home;
    host.scale = options.scale;
    host.headless = true;
    host.awaitNetwork = options.awaitNetwork;
    host.screenSize = options.screenSize;
    return host;
}

} // namespace

AppHarness::AppHarness(DelegateFactory factory)
    : AppHarness(std::move(factory), Options {})
{
}

AppHarness::AppHarness(DelegateFactory factory, Options options)
    : HeadlessHost(hostOptions(options), std::move(factory))
{
}

std::string AppHarness::saveScreenshot(const std::string& name)
{
    const char* build = std::getenv("QK_BUILD_DIR");
    std::filesystem::path folder
        = std::filesystem::path(build ? build : std::filesystem::temp_directory_path().string()) / "test-output";
    std::filesystem::create_directories(folder);
    std::string path = (folder / (name + ".png")).string();
    screenshot(path);
    return path;
}

void AppHarness::tapRow(TableView& table, IndexPath path)
{
    // Scrolling comes first because a row outside the visible part of the table could not be
    // tapped at its centre.
    table.scrollToRowAtIndexPath(path, TableViewScrollPosition::Middle, Animated::No);
    advance(0.1);
    auto rect = table.rectForRowAtIndexPath(path);
    tap(table.convertPointTo({ rect.midX(), rect.midY() }, nullptr));
    advance(1);
}

bool AppHarness::showsWholeText(const Label& label)
{
    Size frame = label.bounds().size;
    // A 100 by 20 label passes when its text needs 100.4 by 20, and fails at 101 by 20 or 100 by
    // 40.
    Size needed = label.sizeThatFits({ frame.width, 0 });
    // Half a point is rounding of the text layout.
    return needed.width <= frame.width + 0.5 && needed.height <= frame.height + 0.5;
}

} // namespace qk::testing
