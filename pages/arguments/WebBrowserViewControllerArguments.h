#pragma once

#include <string>

// The in-app web browser of the information pages. The opener given to PageRegistry::make is the
// page the browser may call back: when it is the information page (it offers NewsListOpening), the
// browser's "more" button asks it for the news list.
struct WebBrowserViewControllerArguments {
    // init:imageUrl: the packed page string and the picture address shared with it. The packed
    // string is "address&|&title" (news), "address$*$picture#*#title" (movies, recipes; the second
    // argument is not used) or a bare address (hot news).
    std::string url;
    std::string imageUrl;
    // setTurnFlag: who opened it. 0 a movie or recipe (no share button, "more" does nothing),
    // 1 the information page's news card ("more" opens the news list), 2 the news list page and
    // 3 a hot-news item ("more" goes back).
    int turnFlag = 0;
};
