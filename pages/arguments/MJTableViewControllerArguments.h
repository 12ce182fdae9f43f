#pragma once

#include "platform/foundation/PropertyList.h"

#include <string>

// The news list of the information page.
struct MJTableViewControllerArguments {
    // init:nextPageUrl: the first page's items (none: fetched) and the feed's list address.
    qk::Plist firstPage;
    std::string nextPageUrl;
};
