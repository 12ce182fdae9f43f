#pragma once

#include <string>
#include <vector>

// What the festival and history web page addresses, pages through and shares, without any view.
namespace FestivalWebPage {

// The festival's page on the content server: "/vacations/<id>/<md5 of "Jianti<id>" or "Fanti<id>">.html".
std::string festivalPagePath(int htmlID, bool traditional);
// The history entry's page or picture: "/historys/<MMdd>/<name>".
std::string historyPath(const std::string& day, const std::string& name);

// The history table's entries in paging order: by day, then the important ones first.
struct HistoryList {
    std::vector<std::string> dataTime;
    std::vector<std::string> title;
    std::vector<std::string> url;

    static HistoryList load();
    // The first entry whose page is `url`; -1 when none is.
    int indexOf(const std::string& pageName) const;
    int count() const { return int(url.size()); }
};

// The paging buttons' titles for the entry at `index`; "" hides a button. An entry that is not
// in the list has neither.
struct HistoryStrip {
    std::string previous;
    std::string next;
};
HistoryStrip historyStrip(const HistoryList& list, int index);

// The ad picture's height: the screen width × 720 / 1280 × 2 / 3, truncated.
int nativeHeight(double screenWidth);
// The height the base scroller's content takes for a page of `webHeight`.
double baseContentHeight(bool history, bool hasAds, double webHeight, int nativeHeight);

// The shared text: "title:content", cut to its first 50 characters when longer, then the link.
std::string historyShareText(const std::string& title, const std::string& content, const std::string& link);

} // namespace FestivalWebPage
