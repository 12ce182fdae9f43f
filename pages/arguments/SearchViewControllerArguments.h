#pragma once

#include "platform/graphics/Text.h"
#include "userdata/BmemoRow.h"

#include <string>
#include <vector>

// The memo search page. Its opener becomes its qkjishiViewC when the opener is the notes list.
struct SearchViewControllerArguments {
    // setViewFlag: 2 lists txtArray under titleStr; any other value (the openers use 1) searches.
    int viewFlag = 1;
    // setTxtArray: the memos to list, in their order.
    std::vector<BmemoRow> txtArray;
    // setTitleStr: the page title in list mode (a category's name is its user's).
    qk::DeclaredText titleStr;
};
