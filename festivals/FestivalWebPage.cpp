#include "festivals/FestivalWebPage.h"

#include "engine/QKGlobalFiles.h"
#include "platform/foundation/Strings.h"
#include "userdata/GetHtmlHistroy.h"
#include "userdata/QKGlobalDatabase.h"

#include <algorithm>

namespace FestivalWebPage {

namespace {
constexpr std::size_t kShareTextLength = 50;
} // namespace

std::string festivalPagePath(int htmlID, bool traditional)
{
    std::string seed = (traditional ? "Fanti" : "Jianti") + std::to_string(htmlID);
    return "/vacations/" + std::to_string(htmlID) + "/" + QKGlobal::md5(seed) + ".html";
}

std::string historyPath(const std::string& day, const std::string& name)
{
    return GetHtmlHistroy::pagePath(day, name);
}

HistoryList HistoryList::load()
{
    HistoryList list;
    for (const auto& row :
        QKGlobal::SelectVireCalendarBySql("SELECT * FROM HistoryDataBase order by dataTime,importantSign desc", 7)) {
        list.dataTime.push_back(row.at(1));
        list.title.push_back(row.at(2));
        list.url.push_back(row.at(4));
    }
    return list;
}

int HistoryList::indexOf(const std::string& pageName) const
{
    auto found = std::find(url.begin(), url.end(), pageName);
    return found == url.end() ? -1 : int(found - url.begin());
}

HistoryStrip historyStrip(const HistoryList& list, int index)
{
    HistoryStrip strip;
    if (index < 0 || index >= list.count())
        return strip;
    if (index > 0)
        strip.previous = "上一条：" + list.title[std::size_t(index - 1)];
    if (index + 1 < list.count())
        strip.next = "下一条：" + list.title[std::size_t(index + 1)];
    return strip;
}

int nativeHeight(double screenWidth)
{
    return int(screenWidth * 720 / 1280 * 2 / 3);
}

double baseContentHeight(bool history, bool hasAds, double webHeight, int nativeHeight)
{
    if (history)
        return webHeight + nativeHeight + (hasAds ? 160 : 100);
    return hasAds ? webHeight + nativeHeight + 80 : webHeight;
}

std::string historyShareText(const std::string& title, const std::string& content, const std::string& link)
{
    std::string text = title + ":" + content;
    if (qk::utf8::length(text) > kShareTextLength)
        text = qk::utf8::substring(text, 0, kShareTextLength);
    return text + link;
}

} // namespace FestivalWebPage
