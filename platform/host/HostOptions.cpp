#include "platform/host/HostOptions.h"

#include "platform/foundation/Sandbox.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace qk {

std::optional<HostOptions> HostOptions::parse(const std::vector<std::string>& arguments, std::string& error)
{
    HostOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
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
            options.timeZone = *text;
        } else if (word == "--scale") {
            options.scale = std::atof(text->c_str());
            if (options.scale <= 0 || options.scale > 4) {
                error = "scale must be between 0 and 4";
                return std::nullopt;
            }
        } else if (word == "--script") {
            options.script = *text;
            options.headless = true;
        } else if (word == "--screenshot") {
            options.screenshot = *text;
        } else if (word == "--quit-after") {
            options.quitAfter = std::atof(text->c_str());
        } else {
            error = "unknown option " + word;
            return std::nullopt;
        }
    }
    if (!options.dateTime.empty()) {
        options.apply();
        if (!options.startTime()) {
            error = "cannot read the date " + options.dateTime + " (yyyy-MM-dd HH:mm:ss)";
            return std::nullopt;
        }
    }
    return options;
}

void HostOptions::apply() const
{
    if (!timeZone.empty()) {
        setenv("TZ", timeZone.c_str(), 1);
        tzset();
    }
    Screen::main().setDeviceClass(device);
    if (!home.empty()) {
        std::filesystem::create_directories(home);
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
        parts = {};
        end = strptime(dateTime.c_str(), "%Y-%m-%d %H:%M", &parts);
    }
    if (!end) {
        parts = {};
        end = strptime(dateTime.c_str(), "%Y-%m-%d", &parts);
    }
    if (!end || *end != '\0')
        return std::nullopt;
    parts.tm_isdst = -1;
    std::time_t seconds = std::mktime(&parts);
    return Time(Seconds(double(seconds)));
}

} // namespace qk
