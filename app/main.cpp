// The application program: the services' addresses from the command line and the environment,
// the sandbox and the built bundle, then the application in a desktop window, or headless when
// there is no display.
#include "app/EverySubsystem.h"
#include "app/QKCalendarAppDelegate.h"
#include "calendar/TdCalendarView.h"
#include "platform/foundation/Dates.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Heap.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/host/EndSignals.h"
#include "platform/host/Host.h"
#include "platform/net/ServiceURLs.h"
#include "userdata/UserDatabaseProbe.h"
#include "userdata/WidgetHandOver.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string defaultHome()
{
    if (std::string home = environment("QK_HOME"); !home.empty())
        return home;
    std::string data = environment("XDG_DATA_HOME");
    if (data.empty())
        data = environment("HOME").empty() ? "/tmp" : environment("HOME") + "/.local/share";
    return data + "/qkcalendarEx";
}

// A run without a display: launch, look at the main screen, go to the background for a minute of
// the virtual clock, come back, look again. The screenshots go to the sandbox.
int runHeadlessTour(const qk::HostOptions& options, const qk::DelegateFactory& factory)
{
    qk::HeadlessHost host(options, factory);
    if (!host.launch()) {
        host.end();
        return 1;
    }
    // The host waits for the content server's answers before the virtual clock moves on, so the
    // launch's delayed work and the answers come in the same order in every run.
    auto settle = [&host](int steps) {
        for (int i = 0; i < steps; ++i)
            host.advance(0.5);
    };
    settle(16);
    std::string folder = options.home + "/Screenshots";
    std::filesystem::create_directories(folder);
    host.screenshot(folder + "/1-launch.png");
    host.background();
    settle(4);
    host.advance(60);
    host.foreground();
    settle(4);
    host.screenshot(folder + "/2-foreground.png");
    std::ofstream(folder + "/view-tree.txt") << host.dump();
    host.end();
    std::cout << "Ran headless (no display). Screenshots and the view tree are in " << folder << "\n"
              << "The whole log is " << options.home << "/Library/Logs/app.log\n";
    return 0;
}

void printUsage()
{
    std::cout << "usage: qkcalendarEx [options]\n"
                 "Runs the calendar in a window; without a display (or with --headless) it runs headless:\n"
                 "with --script it follows the script, else it launches, spends a minute in the background,\n"
                 "comes back and writes its screenshots and view tree to HOME/Screenshots.\n"
                 "The terminal shows warnings and errors; the whole log is in HOME/Library/Logs/app.log.\n"
                 "\noptions:\n"
              << qk::HostOptions::usage() << qk::ServiceURLs::usage()
              << "\nHOME defaults to $QK_HOME, else $XDG_DATA_HOME/qkcalendarEx, else ~/.local/share/qkcalendarEx;\n"
                 "the bundle to $QK_BUNDLE, else the bundle folder beside the program's folder.\n";
}

} // namespace

int main(int argc, char** argv)
{
    qk::prepareHeap();
    // Before any worker starts: the main loop is this thread's.
    qk::RunLoop::bindMain();
    std::string urlError;
    auto configured = qk::ServiceURLs::configure(argc, argv, urlError);
    if (!configured) {
        std::cerr << "qkcalendarEx: " << urlError << " (see --help)\n";
        return 2;
    }
    std::vector<std::string> arguments = std::move(*configured);
    if (!arguments.empty())
        arguments.erase(arguments.begin());
    std::string error;
    auto options = qk::HostOptions::parse(arguments, error);
    if (!options) {
        std::cerr << "qkcalendarEx: " << error << " (see --help)\n";
        return 2;
    }
    if (options->help) {
        printUsage();
        return 0;
    }
    qk::setTerminalLog(options->verbose ? qk::TerminalLog::Everything : qk::TerminalLog::WarningsAndErrors);
    if (options->home.empty())
        options->home = defaultHome();
    if (options->bundle.empty())
        options->bundle = qk::HostOptions::defaultBundle();
    if (auto home = qk::Sandbox::prepareHome(options->home); !home) {
        std::cerr << "qkcalendarEx: " << home.error().message << "\n";
        return 2;
    }
    if (auto start = options->startTime(); start && !TdCalendarView::showsYear(qk::components(qk::Date(*start)).year)) {
        std::cerr << "qkcalendarEx: the date " << options->dateTime << " lies outside the years "
                  << TdCalendarView::kFirstYear << "-" << TdCalendarView::kLastYear << " the calendar shows\n";
        return 2;
    }

    registerEverySubsystem();
    qk::DelegateFactory factory = [] { return std::make_shared<QKCalendarAppDelegate>(); };
    bool display = !environment("DISPLAY").empty() || !environment("WAYLAND_DISPLAY").empty();
    bool window = !options->headless && display;
    // A run, in a window as headless, ends through the application's background on SIGTERM, SIGINT
    // or SIGHUP as on its own end, and its writes are made before it leaves. The signals stay
    // caught until main returns: one that comes while the run winds down (a storm's late ones)
    // does not end it by the signal, and a wind-down that is held ends within the watch's time.
    qk::EndSignals endSignals;
    int status = 0;
    if (window) {
        status = qk::runDesktop(*options, factory);
    } else if (!options->script.empty()) {
        qk::HeadlessHost host(*options, factory);
        status = host.runScriptFile(options->script, "qkcalendarEx");
    } else {
        status = runHeadlessTour(*options, factory);
    }
    // The defaults' writes that the worker pool has not made yet are made here, before the pool
    // drops what it holds.
    qk::UserDefaults::flushAll();
    // The widget's copy of the last changes, which the worker pool may not have made yet.
    WidgetHandOver::followPendingChanges();
    // Workers end while everything they use is still there; one waiting for a lock that another
    // program holds gives up at once. Then the user database is checked as the program leaves it,
    // with the window gone.
    qk::shutDownGlobalQueue();
    UserDatabaseProbe::checkAsLeft();
    return status;
}
