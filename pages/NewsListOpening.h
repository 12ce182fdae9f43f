#pragma once

// What the in-app web browser asks of the information page that opened it on its news card,
// found with dynamic_cast on the opener: push the news list on top of the browser.
class NewsListOpening {
public:
    virtual ~NewsListOpening() = default;
    virtual void DoNewsList() = 0;
};
