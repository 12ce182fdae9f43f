#pragma once

#include "platform/foundation/Clock.h"
#include "platform/ui/Screen.h"

#include <optional>
#include <string>
#include <vector>

namespace qk {

// What both hosts take from the command line.
struct HostOptions {
    DeviceClass device = DeviceClass::Phone4;
    std::string home; // the sandbox home; empty: the hosts choose
    std::string bundle; // the built resources; empty: left as set
    std::string dateTime; // "2020-05-23 10:00:00" in the time zone, a real day; empty: now
    std::string timeZone = "Asia/Shanghai";
    double scale = 2; // pixels per point of screenshots and the window's picture

    bool help = false; // --help: say what the options are and stop
    bool verbose = false; // the whole log on the terminal, not only warnings and errors
    bool headless = false;
    // headless: wait for network answers in flight before the clock moves and before screenshots
    // (a test that needs an answer to come late turns it off)
    bool awaitNetwork = true;
    std::string script; // headless: a script file ("-": standard input)
    // headless: paint the frame after each script line, as a screen would, and write the processor
    // time of the line and its frame here, a line each
    std::string stepTimes;
    // desktop: write the monotonic clock's ms at the window's first picture (the launch picture) and
    // at the application's first frame here, a line each
    std::string presentTimes;
    std::string screenshot; // desktop: write the window's picture here, then quit
    double quitAfter = 0; // desktop: seconds until the screenshot (or quit) when set
    std::string openURL; // a link handed to the application right after its launch
    std::optional<Size> screenSize; // a screen of this size in points instead of the device's

    // --device 320x568 --home DIR --bundle DIR --date "2020-05-23 10:00:00" --time-zone Asia/Shanghai
    // --scale 2 --headless --script FILE --step-times FILE --present-times FILE --screenshot FILE --quit-after SECONDS
    // --open-url URL
    // --verbose
    // --help.
    // Unknown words and time zones the system does not know are errors, told in one line.
    static std::optional<HostOptions> parse(const std::vector<std::string>& arguments, std::string& error);
    // What the options above are, one line each.
    static std::string usage();
    // Whether the system's time-zone database knows the name ("Asia/Shanghai", "UTC").
    static bool isKnownTimeZone(const std::string& name);

    // The built resources when --bundle is not given: $QK_BUNDLE, else the build's "bundle" folder,
    // the nearest one beside the running program's folder or one of its parents (the program and
    // the widget host lie at different depths of the build).
    static std::string defaultBundle();

    // Sets the time zone, the screen and the sandbox for the process.
    void apply() const;
    // Only the time zone, for reading --date before anything else is set.
    void applyTimeZone() const;
    // The start time that --date asks for, read in the time zone (after apply()); none without it.
    std::optional<Time> startTime() const;
};

} // namespace qk
