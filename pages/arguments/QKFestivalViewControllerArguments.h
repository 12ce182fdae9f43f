#pragma once

#include <string>

// The festival and public-holiday list by region and year.
struct QKFestivalViewControllerArguments {
    // setSelectIndex: the region tab chosen last (the main screen), or the index page's row.
    unsigned selectIndex = 0;
    // setShowGlCode: the region key; empty takes the region of the `selectIndex` tab.
    std::string showGlCode;
    // setBIsFestival: festival mode, else holiday mode.
    bool bIsFestival = true;
    // setTitleName: the title; empty takes the region's caption followed by the festival caption.
    std::string titleName;
};
