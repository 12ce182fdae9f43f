#pragma once

#include <string>
#include <vector>

// What the auspicious-day search asks of the main screen when it comes back with a result.
class QKSelectDateRoot {
public:
    virtual ~QKSelectDateRoot() = default;

    // The month grid marks `dates` ("yyyyMMdd") and keeps searching for `item` as the months turn.
    virtual void SetZrResult(std::vector<std::string> dates, std::string item) = 0;
    // YES: a search result is on show, so the advertising views make room for its label.
    virtual void setDescInfo(bool zheji) = 0;
};
