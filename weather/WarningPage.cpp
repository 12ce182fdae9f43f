#include "weather/WarningPage.h"

#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"

namespace WarningPage {

std::string explanationListName()
{
    auto languages = qk::UserDefaults::standard().objectForKey("AppleLanguages");
    return languages.at(0).string() == "zh-Hant" ? "yujingFT" : "yujing";
}

qk::Plist explanationList()
{
    std::string path = qk::Sandbox::pathForResource(explanationListName(), "plist");
    return path.empty() ? qk::Plist::dictionary() : qk::Plist::readFile(path);
}

qk::Plist explanationEntry(const qk::Plist& list, std::string_view type)
{
    if (type == "道路结冰" || qk::utf8::length(type) < 4)
        return list.get(type);
    if (auto entry = list.get(qk::utf8::substring(type, 0, 2)))
        return entry;
    return list.get(qk::utf8::substring(type, 2, 2));
}

WarningPageContent content(
    const std::vector<WarningItem>& linkedItems, std::string_view index, const qk::Plist& explanations)
{
    WarningPageContent shown;
    if (index.empty())
        return shown;
    long long i = qk::intValue(index);
    if (i < 0 || i >= static_cast<long long>(linkedItems.size()))
        return shown;
    const auto& item = linkedItems[static_cast<std::size_t>(i)];
    shown.description = item.description;
    std::string tail = WarningFeed::warningName(item.title);
    if (qk::utf8::length(tail) < 4)
        return shown;
    shown.tail = tail;
    auto parts = WarningFeed::nameParts(tail);
    if (auto look = WarningFeed::typeLook(tail)) {
        shown.typePicture = look->picture;
        shown.line = look->line;
    }
    shown.colourPicture = WarningFeed::colourPicture(tail).value_or("");
    shown.explanation = explanationEntry(explanations, parts.type).get(parts.colour).string();
    return shown;
}

} // namespace WarningPage
