#pragma once

#include <string>

// The in-app web browser of the information pages.
struct MyWebViewControllerArguments {
    // init:imageUrl: the packed page string (or a plain address) and the picture shared with it.
    std::string url;
    std::string imageUrl;
    // setTurnFlag: 0 a movie or recipe, 1 a news article, 3 a hot-news item.
    int turnFlag = 0;
};
