#pragma once

#include <string>

// One row of the news list: an article of the feed, or the one advertisement.
struct NewsModel {
    std::string newstitle;
    std::string newscontent; // an HTML fragment
    std::string newsurl;
    std::string newsImage; // picture address; "" when none
    bool isAdvertisement = false;

    bool operator==(const NewsModel&) const = default;
};
