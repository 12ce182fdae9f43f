#pragma once

#include "platform/foundation/PropertyList.h"
#include "weather/getYuJingData.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the warning page shows of one warning of the feed: its headline's tail after "发布"
// ("大风蓝色预警"), the type and colour pictures, the short line, the explanation of the type at
// that level, and the warning's full text. Headline and text come from the same item.
struct WarningPageContent {
    std::string tail;
    std::string typePicture; // empty: no type picture
    std::string line;
    std::string colourPicture; // empty: no colour picture
    std::string explanation;
    std::string description;
};

namespace WarningPage {

// The explanation list: "yujingFT" when the device's first preferred language is exactly
// "zh-Hant", else "yujing".
std::string explanationListName();
qk::Plist explanationList();

// The entry of a type in the explanation list: 道路结冰 and types shorter than four characters
// as they are; longer types by their first two characters, else by characters 3 and 4.
qk::Plist explanationEntry(const qk::Plist& list, std::string_view type);

// The content of the item at `index` (a decimal text) of the feed's linked items. An index that is
// not there, a headline without "发布" or a tail shorter than four characters give empty texts
// and no pictures (the full text still shows when the item has one).
WarningPageContent content(
    const std::vector<WarningItem>& linkedItems, std::string_view index, const qk::Plist& explanations);

} // namespace WarningPage
