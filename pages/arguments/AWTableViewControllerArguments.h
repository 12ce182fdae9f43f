#pragma once

#include <string>

// The recommended-apps wall.
struct AWTableViewControllerArguments {
    // initWithPublisherId:placementId: builds the wall at once; empty ids make it with init.
    std::string publisherId;
    std::string placementId;
    // setRuKouFlag: the entry the wall was opened from.
    std::string ruKouFlag;
};
