#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qk {

// The servers the program talks to.
enum class Service {
    Content, // the content server: version files, weather, history, jokes, pictures
    Weather, // the weather data service
    WarningFeed, // the weather-warning feed
    News, // the news partner's feed
    Partners, // recipe, movie and travel partners' pages
    AppStore, // the store's product and review pages
};

// Base URLs of the services. Each defaults to the local content server on this machine (the outside
// services under a path of their own there), so nothing reaches outside unless configured to:
// the environment variable QK_<NAME>_URL or the command-line option --<name>-url=URL (or
// "--<name>-url URL") sets one, the option winning. Names: content, weather, warning, news,
// partners, store.
namespace ServiceURLs {

inline constexpr int defaultPort = 8417;
std::string localContentServer(); // "http://127.0.0.1:8417"

std::string base(Service service);
void setBase(Service service, std::string url);
// `base` and `path` joined with exactly one "/" between them.
std::string url(Service service, std::string_view path);

// The service options, one line each, for a program's --help.
std::string usage();
// The options ("--content-url=URL" …) of the services set away from their defaults, so a program
// that starts another hands it the servers it was given.
std::vector<std::string> options();
// The variables ("QK_CONTENT_URL=URL" …) that give a program started from this one every service
// as this one has it, below the options that program is given.
std::vector<std::string> environment();
// Reads the environment, then the options; returns the arguments that are not service options, or
// nothing with `error` saying which option or variable has no value or no http(s) URL.
std::optional<std::vector<std::string>> configure(int argc, const char* const* argv, std::string& error);
// An absolute http or https URL with a host, and no blanks or control characters.
bool isServiceURL(std::string_view url);
// Back to the defaults.
void reset();

} // namespace ServiceURLs

} // namespace qk
