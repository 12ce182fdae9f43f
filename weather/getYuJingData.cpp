#include "weather/getYuJingData.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/NetworkProbe.h"
#include "platform/net/ServiceURLs.h"
#include "platform/ui/XmlDocument.h"

#include <algorithm>
#include <array>

namespace getYuJingData {

namespace {

qk::HTTPRequest feedRequest()
{
    auto request = qk::HTTPRequest::get(qk::ServiceURLs::url(qk::Service::WarningFeed, feedPath));
    request.timeout = timeout;
    return request;
}

std::optional<std::vector<WarningItem>> fetch()
{
    return readAnswer(qk::HTTPClient::fetch(feedRequest()));
}

} // namespace

std::optional<std::vector<WarningItem>> getYuJingData()
{
    if (!request())
        return std::nullopt;
    return fetch();
}

std::optional<qk::HTTPRequest> request()
{
    int network = qk::NetworkProbe::dataNetworkTypeFromStatusBar();
    if (network != 1 && network != 2)
        return std::nullopt;
    return feedRequest();
}

std::optional<std::vector<WarningItem>> readAnswer(const qk::HTTPResult& result)
{
    auto text = qk::HTTPClient::textOf(result);
    if (!text)
        return std::nullopt;
    return readFeed(*text);
}

std::optional<std::vector<WarningItem>> getYuJingData11()
{
    if (!morningRequest())
        return std::nullopt;
    return fetch();
}

std::optional<qk::HTTPRequest> morningRequest()
{
    if (qk::NetworkProbe::dataNetworkTypeFromStatusBar() != 1)
        return std::nullopt;
    return feedRequest();
}

std::optional<std::vector<WarningItem>> readFeed(std::string_view text)
{
    auto document = qk::XmlDocument::parse(text);
    if (!document)
        return std::nullopt;
    for (const auto& child : document->root().children()) {
        if (child.name() == "docTitle")
            qk::NSLog(child.text());
    }
    auto nodes = document->nodes("//rss/channel/item");
    if (!nodes)
        return std::nullopt;
    std::vector<WarningItem> items;
    for (const auto& node : *nodes) {
        WarningItem item;
        auto link = node.child("link");
        item.hasLink = static_cast<bool>(link);
        item.link = link ? link.text() : std::string();
        item.title = node.child("title").text();
        item.pubDate = node.child("pubDate").text();
        item.description = node.child("description").text();
        items.push_back(std::move(item));
    }
    return items;
}

} // namespace getYuJingData

namespace WarningFeed {

std::vector<WarningItem> linkedItems(const std::vector<WarningItem>& items)
{
    std::vector<WarningItem> linked;
    std::copy_if(items.begin(), items.end(), std::back_inserter(linked), [](const auto& item) { return item.hasLink; });
    return linked;
}

std::string areaCode(std::string_view link)
{
    auto equals = link.find('=');
    if (equals == std::string_view::npos)
        return {};
    auto dash = link.find('-', equals + 1);
    if (dash == std::string_view::npos)
        return {};
    return std::string(link.substr(equals + 1, dash - equals - 1));
}

std::string warningName(std::string_view title)
{
    static constexpr std::string_view issued = "发布";
    auto at = title.find(issued);
    if (at == std::string_view::npos)
        return {};
    return std::string(title.substr(at + issued.size()));
}

std::vector<int> chooseWarnings(const std::vector<WarningItem>& linkedItems, std::string_view usedId)
{
    const std::string whole(usedId);
    const std::string city = qk::utf8::substring(usedId, 0, 7);
    const std::string province = qk::utf8::substring(usedId, 0, 5);
    std::array<std::vector<int>, 3> lists;
    for (std::size_t i = 0; i < linkedItems.size(); ++i) {
        auto code = areaCode(linkedItems[i].link);
        if (code.empty())
            continue;
        if (code == whole)
            lists[0].push_back(static_cast<int>(i));
        else if (code == city)
            lists[1].push_back(static_cast<int>(i));
        else if (code == province)
            lists[2].push_back(static_cast<int>(i));
    }
    for (auto& list : lists) {
        if (!list.empty())
            return list;
    }
    return {};
}

NameParts nameParts(std::string_view name)
{
    auto length = qk::utf8::length(name);
    if (length < 4)
        return {};
    return { qk::utf8::substring(name, 0, length - 4), qk::utf8::substring(name, length - 4, 2) };
}

std::optional<TypeLook> typeLook(std::string_view name)
{
    static constexpr std::array<std::string_view, 12> kTypes { "台风", "暴雨", "暴雪", "寒潮", "大风", "高温", "干旱",
        "雷电", "冰雹", "霜冻", "大雾", "霾" };
    auto parts = nameParts(name);
    if (parts.type == "道路结冰")
        return TypeLook { "道路结冰.png", "结冰" + parts.colour };
    if (std::find(kTypes.begin(), kTypes.end(), parts.type) == kTypes.end())
        return std::nullopt;
    return TypeLook { parts.type + ".png", qk::utf8::substring(name, 0, qk::utf8::length(name) - 2) };
}

std::optional<std::string> colourPicture(std::string_view name)
{
    static constexpr std::array<std::string_view, 4> kColours { "蓝色", "黄色", "橙色", "红色" };
    auto colour = nameParts(name).colour;
    if (std::find(kColours.begin(), kColours.end(), colour) == kColours.end())
        return std::nullopt;
    return colour + "预警.png";
}

} // namespace WarningFeed
