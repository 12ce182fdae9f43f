/*
 * Keeps one base URL per service and builds request addresses from it. An empty slot means the
 * service is not set and takes its default: the replaced origin, or else the local content server,
 * followed by the service's own path. configure() fills the slots from the environment and the
 * command line, url() reads them, and options() and environment() write them out again in the
 * forms configure() accepts. One mutex guards the slots and the origin; it is not recursive, so
 * code that holds it must not call base() or setBase().
 */
#include "platform/net/ServiceURLs.h"

#include "platform/net/ServiceDefaultOrigin.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <mutex>

namespace qk::ServiceURLs {

namespace {

struct Known {
    Service service;
    std::string_view name;
    std::string_view environment;
    std::string_view localPath; // under the local content server
};

// The rows must stand in the order of the Service values, because base() uses the value as an
// index here and slot() uses it as an index into bases.
constexpr std::array<Known, 6> known { {
    { Service::Content, "content", "QK_CONTENT_URL", "" },
    { Service::Weather, "weather", "QK_WEATHER_URL", "/outside/weather" },
    { Service::WarningFeed, "warning", "QK_WARNING_URL", "/outside/warning" },
    { Service::News, "news", "QK_NEWS_URL", "/outside/news" },
    { Service::Partners, "partners", "QK_PARTNERS_URL", "/outside/partners" },
    { Service::AppStore, "store", "QK_STORE_URL", "/outside/store" },
} };

std::mutex mutex;
std::array<std::string, known.size()> bases;
// The origin of the services nobody set; empty: the local content server. Made on first use, as
// a test program sets it while its statics are made.
std::string& origin()
{
    static std::string value;
    return value;
}

std::string& slot(Service service)
{
    return bases[static_cast<std::size_t>(service)];
}

// The local content server's address of a service.
std::string localBase(const Known& entry)
{
    return localContentServer() + std::string(entry.localPath);
}

// Called with the mutex held.
std::string defaultBase(const Known& entry)
{
    return origin().empty() ? localBase(entry) : origin() + std::string(entry.localPath);
}

std::string trimmedSlash(std::string url)
{
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    return url;
}

} // namespace

std::string localContentServer()
{
    return "http://127.0.0.1:" + std::to_string(defaultPort);
}

std::string base(Service service)
{
    std::lock_guard lock(mutex);
    auto& value = slot(service);
    if (value.empty())
        return defaultBase(known[static_cast<std::size_t>(service)]);
    return value;
}

void setBase(Service service, std::string url)
{
    std::lock_guard lock(mutex);
    slot(service) = trimmedSlash(std::move(url));
}

void setDefaultOrigin(std::string url)
{
    std::lock_guard lock(mutex);
    origin() = trimmedSlash(std::move(url));
}

std::string url(Service service, std::string_view path)
{
    auto joined = base(service);
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    return joined + "/" + std::string(path);
}

std::string usage()
{
    std::lock_guard lock(mutex);
    std::string text;
    for (const auto& entry : known) {
        std::string option = "  --" + std::string(entry.name) + "-url URL";
        // Descriptions start at column 22, with at least one space before them. "  --news-url URL"
        // has 16 characters and is padded to 22; a text of 24 would grow to 25 instead of being
        // cut.
        option.resize(std::max<std::size_t>(option.size() + 1, 22), ' ');
        text += option + "base URL of the " + std::string(entry.name) + " service (or " + std::string(entry.environment)
            + "; default " + defaultBase(entry) + ")\n";
    }
    return text;
}

std::vector<std::string> options()
{
    std::lock_guard lock(mutex);
    std::vector<std::string> given;
    for (const auto& entry : known) {
        const auto& value = slot(entry.service);
        // The comparison is with the local address, not with the current default. A replaced
        // origin therefore shows up for services nobody set, while a service set to its own local
        // address is left out.
        std::string shown = value.empty() ? defaultBase(entry) : value;
        if (shown != localBase(entry))
            given.push_back("--" + std::string(entry.name) + "-url=" + shown);
    }
    return given;
}

std::vector<std::string> environment()
{
    std::lock_guard lock(mutex);
    std::vector<std::string> variables;
    for (const auto& entry : known) {
        const auto& value = slot(entry.service);
        variables.push_back(std::string(entry.environment) + "=" + (value.empty() ? defaultBase(entry) : value));
    }
    return variables;
}

bool isServiceURL(std::string_view url)
{
    auto lower = [](std::string_view text) {
        std::string result(text);
        for (char& c : result)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return result;
    };
    std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos)
        return false;
    std::string scheme = lower(url.substr(0, schemeEnd));
    if (scheme != "http" && scheme != "https")
        return false;
    // The cast keeps bytes above 0x7f from counting as negative, so they pass; spaces and control
    // characters are refused anywhere in the address.
    for (char c : url) {
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f)
            return false;
    }
    std::string_view rest = url.substr(schemeEnd + 3);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // User information goes first, as its colon would otherwise be taken for the start of the
    // port: "user:pw@host:80" leaves "host:80".
    if (auto at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    std::string_view host = authority;
    // An IPv6 address has colons of its own, so its host ends at the bracket: "[::1]:8080" gives
    // "[::1]".
    if (host.starts_with('[')) {
        auto close = host.find(']');
        if (close == std::string_view::npos || close == 1)
            return false;
        std::string_view after = host.substr(close + 1);
        if (!after.empty() && !after.starts_with(':'))
            return false;
        host = host.substr(0, close + 1);
    } else if (auto colon = host.find(':'); colon != std::string_view::npos) {
        std::string_view port = host.substr(colon + 1);
        host = host.substr(0, colon);
        // The order matters: std::stoi throws on text without digits and on numbers too large for
        // an int, and the first two checks rule out both. "99999" gets as far as the last check
        // and fails there.
        if (port.empty() || port.size() > 5
            || !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })
            || std::stoi(std::string(port)) > 65535)
            return false;
    }
    return !host.empty();
}

std::optional<std::vector<std::string>> configure(int argc, const char* const* argv, std::string& error)
{
    auto take = [&](const Known& entry, std::string_view value, const std::string& from) {
        if (!isServiceURL(value)) {
            error = from + " needs an http or https URL, not \"" + std::string(value) + "\"";
            return false;
        }
        // setBase() locks the mutex, so configure() runs without it.
        setBase(entry.service, std::string(value));
        return true;
    };
    // The environment is read first, so that an option for the same service replaces its value. An
    // empty variable counts as not set, whereas an empty option value is an error.
    for (auto& entry : known) {
        std::string variable(entry.environment);
        if (const char* value = std::getenv(variable.c_str()); value && *value && !take(entry, value, variable))
            return std::nullopt;
    }
    std::vector<std::string> rest;
    for (int i = 0; i < argc; ++i) {
        std::string_view argument = argv[i];
        bool matched = false;
        for (auto& entry : known) {
            auto option = "--" + std::string(entry.name) + "-url";
            if (argument == option) {
                if (i + 1 >= argc) {
                    error = option + " needs a value";
                    return std::nullopt;
                }
                // The value is stepped over here, so it neither lands in the remaining arguments
                // nor is read as an option itself.
                if (!take(entry, argv[++i], option))
                    return std::nullopt;
                matched = true;
            } else if (argument.starts_with(option + "=")) {
                if (!take(entry, argument.substr(option.size() + 1), option))
                    return std::nullopt;
                matched = true;
            }
            if (matched)
                break;
        }
        if (!matched)
            rest.emplace_back(argument);
    }
    return rest;
}

void reset()
{
    std::lock_guard lock(mutex);
    for (auto& value : bases)
        value.clear();
}

} // namespace qk::ServiceURLs
