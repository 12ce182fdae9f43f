#pragma once

#include "platform/foundation/Clock.h"
#include "platform/net/HTTPRequest.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One item of the weather-warning feed. Every field is read on its own and is empty when the
// item lacks it, so an incomplete item never shifts another item's fields.
struct WarningItem {
    bool hasLink { false };
    std::string link; // carries the issuing area's code between its first "=" and the next "-"
    std::string title; // the office, "发布", then the type, the colour level and "预警"
    std::string pubDate;
    std::string description;
};

// The national weather service's warning feed (RSS 2.0), read synchronously on the calling
// thread.
namespace getYuJingData {

inline constexpr const char* feedPath = "/static/xxfb/rss/alert.xml";
inline constexpr qk::Seconds timeout { 20.0 };

// The feed's items in document order (an empty list for a feed without items); none when the data
// network is not of type 1 or 2, or the feed cannot be fetched or parsed. For the weather and
// warning pages.
std::optional<std::vector<WarningItem>> getYuJingData();
// The same, fetched only on a network of type 1. For the morning warning check.
std::optional<std::vector<WarningItem>> getYuJingData11();
// The weather page's request for the feed, for a request queue; none when the data network is not
// of type 1 or 2.
std::optional<qk::HTTPRequest> request();
// The morning check's request: none unless the data network is of type 1.
std::optional<qk::HTTPRequest> morningRequest();
// The items of an answer; none for a failed request or a feed that cannot be parsed.
std::optional<std::vector<WarningItem>> readAnswer(const qk::HTTPResult& result);

// The items of a feed's text; logs the text of each "docTitle" child of the root.
std::optional<std::vector<WarningItem>> readFeed(std::string_view text);

} // namespace getYuJingData

// The feed as the warning readers count it: positions count only the items that have a link.
namespace WarningFeed {

std::vector<WarningItem> linkedItems(const std::vector<WarningItem>& items);

// The area code of a link; empty when it has no "=" followed later by "-".
std::string areaCode(std::string_view link);
// The warning's name: the title after its first "发布"; empty without one.
std::string warningName(std::string_view title);

// The positions of the items that concern the city of `usedId`: those addressed to the whole id,
// else those addressed to its first 7 digits, else to its first 5, in feed order.
std::vector<int> chooseWarnings(const std::vector<WarningItem>& linkedItems, std::string_view usedId);

// The parts of a warning's name "大风蓝色预警": the type (大风), the colour (蓝色) and the
// short line the pages show (大风蓝色; "结冰" and the colour for 道路结冰). Empty parts when the
// name is shorter than four characters.
struct NameParts {
    std::string type;
    std::string colour;
};
NameParts nameParts(std::string_view name);
// The type's picture and line; none for a type outside the known twelve and 道路结冰.
struct TypeLook {
    std::string picture;
    std::string line;
};
std::optional<TypeLook> typeLook(std::string_view name);
// The colour's picture ("蓝色预警.png"); none for another colour.
std::optional<std::string> colourPicture(std::string_view name);

} // namespace WarningFeed
