/*
 * Turns command-line words into a HostOptions value and puts its process-wide settings in place:
 * the time zone, the screen and the sandbox folders. parse reads the words in order and stops at
 * the first error, leaving a one-line message for the caller. When a date was given it also
 * changes the process's time zone, because mktime turns the date's fields into an instant by way
 * of the TZ variable. So applyTimeZone has to run before startTime, in parse as well as wherever
 * the instant is wanted later.
 */
#include "platform/host/HostOptions.h"

#include "platform/foundation/Sandbox.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace qk {

namespace {

// The whole text as a finite number, or nothing ("2x" and "abc" are no numbers).
std::optional<double> numberIn(const std::string& text)
{
    double value = 0;
    // from_chars ignores the locale and takes no leading blank or plus sign, but it does read
    // "inf" and "nan", hence the isfinite test. With "2x" it succeeds and leaves end at the x,
    // short of the text's end, so the comparison refuses it.
    auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (failure != std::errc {} || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

std::optional<HostOptions> HostOptions::parse(const std::vector<std::string>& arguments, std::string& error)
{
    HostOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        // Moves i onto the argument it takes, so the loop does not read that one as an option.
        // Whatever follows is the value, even a word that starts with dashes.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= arguments.size()) {
                error = word + " needs a value";
                return std::nullopt;
            }
            return arguments[++i];
        };
        if (word == "--headless") {
            options.headless = true;
            continue;
        }
        if (word == "--verbose") {
            options.verbose = true;
            continue;
        }
        if (word == "--help" || word == "-h") {
            options.help = true;
            continue;
        }
        static constexpr std::string_view kTakingValues[] { "--device", "--home", "--bundle", "--date", "--time-zone",
            "--scale", "--script", "--step-times", "--present-times", "--screenshot", "--quit-after", "--open-url" };
        // Tested before a value is taken, so an unknown last word is reported as unknown and not
        // as lacking a value. A new option with a value needs both an entry in the table and a
        // branch below; with the entry alone it ends in the final else.
        if (std::find(std::begin(kTakingValues), std::end(kTakingValues), word) == std::end(kTakingValues)) {
            error = "unknown option " + word;
            return std::nullopt;
        }
        auto text = value();
        if (!text)
            return std::nullopt;
        if (word == "--device") {
            auto device = Screen::parseDeviceClass(*text);
            if (!device) {
                error = "unknown device " + *text + " (320x480, 320x568, 375x667, 414x736)";
                return std::nullopt;
            }
            options.device = *device;
        } else if (word == "--home") {
            options.home = *text;
        } else if (word == "--bundle") {
            options.bundle = *text;
        } else if (word == "--date") {
            options.dateTime = *text;
        } else if (word == "--time-zone") {
            if (!isKnownTimeZone(*text)) {
                error = "unknown time zone " + *text + " (a name such as Asia/Shanghai)";
                return std::nullopt;
            }
            options.timeZone = *text;
        } else if (word == "--scale") {
            auto scale = numberIn(*text);
            // Zero is refused and 4 itself is accepted.
            if (!scale || *scale <= 0 || *scale > 4) {
                error = "scale must be a number between 0 and 4, not " + *text;
                return std::nullopt;
            }
            options.scale = *scale;
        } else if (word == "--script") {
            options.script = *text;
            options.headless = true;
        } else if (word == "--step-times") {
            options.stepTimes = *text;
        } else if (word == "--present-times") {
            options.presentTimes = *text;
        } else if (word == "--screenshot") {
            options.screenshot = *text;
        } else if (word == "--quit-after") {
            auto seconds = numberIn(*text);
            if (!seconds || *seconds <= 0) {
                error = "quit-after must be a number of seconds above 0, not " + *text;
                return std::nullopt;
            }
            options.quitAfter = *seconds;
        } else if (word == "--open-url") {
            options.openURL = *text;
        } else {
            error = "unknown option " + word;
            return std::nullopt;
        }
    }
    // Done after the loop, so that --date may stand before --time-zone. The instant is only tested
    // here and not kept; startTime works it out again when asked.
    if (!options.dateTime.empty()) {
        options.applyTimeZone();
        if (!options.startTime()) {
            error = "cannot use the date " + options.dateTime + " (a real day, as yyyy-MM-dd HH:mm:ss)";
            return std::nullopt;
        }
    }
    return options;
}

std::string HostOptions::defaultBundle()
{
    if (const char* bundle = std::getenv("QK_BUNDLE"); bundle && *bundle)
        return bundle;
    std::error_code error;
    auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    constexpr int kLevels = 3;
    // For a program at /b/host/app this tries /b/host/bundle, then /b/bundle, and stops at the
    // root, which has no relative path left. A program lying deeper gets three tries.
    auto folder = program.parent_path();
    for (int level = 0; level < kLevels && folder.has_relative_path(); ++level, folder = folder.parent_path()) {
        if (std::filesystem::is_directory(folder / "bundle", error))
            return (folder / "bundle").string();
    }
    // None there: the place beside the program's folder, which the missing resources' messages name.
    return (program.parent_path().parent_path() / "bundle").string();
}

std::string HostOptions::usage()
{
    // The defaults in this text are typed by hand, so a changed initial value in HostOptions, such
    // as the scale of 2, has to be changed here too.
    return "  --device WxH        screen in points: 320x480, 320x568 (default), 375x667 or 414x736\n"
           "  --date \"yyyy-MM-dd HH:mm:ss\"  start the clock at this local time (default: now)\n"
           "  --time-zone NAME    time zone of the clock and the calendar (default Asia/Shanghai)\n"
           "  --home DIR          the sandbox: documents, preferences, log file, screenshots\n"
           "  --bundle DIR        the built resources (default: the bundle beside the program)\n"
           "  --scale N           pixels per point of windows and screenshots (default 2)\n"
           "  --headless          run without a window even when there is a display\n"
           "  --script FILE       run a headless script (\"-\": standard input); implies --headless\n"
           "  --step-times FILE   script: paint after each line and write its processor, wall and main-loop busy ms "
           "here\n"
           "  --present-times FILE  window: write the monotonic ms of its first picture (the launch picture) and of\n"
           "                      the application's first frame here\n"
           "  --screenshot FILE   window: write its picture here, then quit\n"
           "  --quit-after SECONDS  window: quit (after the screenshot) this long after the launch\n"
           "  --open-url URL      hand the application this link once it has launched (as a widget does)\n"
           "  --verbose           the whole log on the terminal, not only warnings and errors\n"
           "  --help              this text\n";
}

bool HostOptions::isKnownTimeZone(const std::string& name)
{
    // Joining an absolute name to a path drops the folder before it, and ".." could climb out of
    // that folder, so both are refused before a file is opened.
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos)
        return false;
    const char* folder = std::getenv("TZDIR");
    std::filesystem::path file = std::filesystem::path(folder && *folder ? folder : "/usr/share/zoneinfo") / name;
    std::ifstream in(file, std::ios::binary);
    char magic[4] {};
    // Compiled zone files begin with "TZif"; folders and other files there are not zones.
    return in.read(magic, 4) && std::string_view(magic, 4) == "TZif";
}

void HostOptions::applyTimeZone() const
{
    if (!timeZone.empty()) {
        // The environment belongs to the whole process, so this should run before other threads
        // read it. tzset makes the C library take up the new zone at once.
        setenv("TZ", timeZone.c_str(), 1);
        tzset();
    }
}

void HostOptions::apply() const
{
    applyTimeZone();
    Screen::main().setDeviceClass(device);
    // Comes after the device class because this size takes the place of the device's own.
    if (screenSize)
        Screen::main().setPointSize(*screenSize);
    if (!home.empty()) {
        std::error_code error;
        std::filesystem::create_directories(home, error);
        Sandbox::setHome(home);
    }
    if (!bundle.empty())
        Sandbox::setBundle(bundle);
}

std::optional<Time> HostOptions::startTime() const
{
    if (dateTime.empty())
        return std::nullopt;
    std::tm parts {};
    const char* end = strptime(dateTime.c_str(), "%Y-%m-%d %H:%M:%S", &parts);
    if (!end) {
        // A strptime that fails may already have filled some fields, so each further try starts
        // from zeros. That is also why a bare "2020-05-23" means midnight.
        parts = {};
        end = strptime(dateTime.c_str(), "%Y-%m-%d %H:%M", &parts);
    }
    if (!end) {
        parts = {};
        end = strptime(dateTime.c_str(), "%Y-%m-%d", &parts);
    }
    // strptime stops without complaint where its format ends, so text left over, as in "2020-05-23
    // 10:00:00x", has to be caught here.
    if (!end || *end != '\0')
        return std::nullopt;
    // Minus one lets mktime find out whether daylight saving holds on that day; the zero set above
    // would claim standard time and put a summer time an hour off in zones that have it. The copy
    // is needed because mktime rewrites the fields it is given.
    parts.tm_isdst = -1;
    std::tm asked = parts;
    std::time_t seconds = std::mktime(&parts);
    // mktime carries an impossible day over into the next month (2026-02-30 → 03-02); such a
    // date was never a day.
    if (seconds == std::time_t(-1) || parts.tm_year != asked.tm_year || parts.tm_mon != asked.tm_mon
        || parts.tm_mday != asked.tm_mday)
        return std::nullopt;
    return Time(Seconds(double(seconds)));
}

} // namespace qk
