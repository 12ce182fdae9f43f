#pragma once

#include "platform/foundation/PropertyList.h"

// The hot-news page.
struct HotNewsViewControllerArguments {
    // setHotNewArray: the information page's hot-news card, "8" followed by the items.
    qk::Plist hotNewArray;
};
