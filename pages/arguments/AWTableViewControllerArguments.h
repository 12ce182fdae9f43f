#pragma once

#include <string>

// The recommended-apps wall. The page is not built yet: its builder moves this header beside it (see PageRegistry.h).
struct AWTableViewControllerArguments {
    // initWithPublisherId:placementId: builds the wall at once; empty ids make it with init.
    std::string publisherId;
    std::string placementId;
    // setRuKouFlag: the entry the wall was opened from.
    std::string ruKouFlag;
};
