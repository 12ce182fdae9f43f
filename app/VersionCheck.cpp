#include "app/VersionCheck.h"

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Strings.h"

#include <climits>
#include <cstdint>
#include <vector>

namespace VersionCheck {

namespace {

std::vector<std::string> splitAtDots(const std::string& text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t dot; (dot = text.find('.', start)) != std::string::npos; start = dot + 1)
        parts.push_back(text.substr(start, dot - start));
    parts.push_back(text.substr(start));
    return parts;
}

} // namespace

bool serverKnows(const std::string& serverVersion, const std::string& appVersion)
{
    return intFromString(serverVersion) >= intFromString(appVersion);
}

int intValue(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > std::int64_t(INT_MAX) + 1)
            value = std::int64_t(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

int intFromString(const std::string& text)
{
    std::vector<std::string> parts = splitAtDots(text);
    if (parts.size() == 1)
        return 0;
    std::string joined = std::to_string(intValue(parts[0])) + std::to_string(intValue(parts[1]));
    if (parts.size() > 2) {
        // The rest after the second dot, dots and all, read as one integer.
        std::size_t second = text.find('.', text.find('.') + 1);
        joined += std::to_string(intValue(text.substr(second + 1)));
    }
    return intValue(joined);
}

std::optional<NewVersion> parseNewVersion(const std::string& text)
{
    std::size_t separator = text.find("|||");
    if (separator == std::string::npos)
        return std::nullopt;
    return NewVersion { text.substr(0, separator), text.substr(separator + 3) };
}

std::optional<NewVersion> updateOffer(const std::string& appVersion, const std::string& text)
{
    auto offer = parseNewVersion(text);
    if (!offer || intFromString(appVersion) >= intFromString(offer->version))
        return std::nullopt;
    return offer;
}

Switches switchesFromData(const std::string& bytes)
{
    if (bytes.empty() || !qk::utf8::isValid(bytes))
        return kSwitchesWhenUnreadable;
    std::vector<std::string> characters = qk::utf8::characters(bytes);
    return { intValue(characters.front()), intValue(characters.back()) };
}

std::string bundleVersion()
{
    std::string info = qk::files::join(qk::Sandbox::bundle(), "Info.plist");
    std::string version = qk::Plist::readFile(info).get("CFBundleVersion").string();
    return version.empty() ? "5.3.0" : version;
}

} // namespace VersionCheck
