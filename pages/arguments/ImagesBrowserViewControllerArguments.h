#pragma once

#include "platform/graphics/Image.h"

#include <vector>

// The picture browser over the memo editor, which is its opener.
struct ImagesBrowserViewControllerArguments {
    // setImagesBrowserArray: the pictures of the strip, in strip order.
    std::vector<qk::Image> imagesBrowserArray;
    // setLastPage: the page it opens on.
    int lastPage = 0;
};
