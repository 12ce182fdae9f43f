#pragma once

// The recommended backgrounds page, opened from the appearance page's first row.
struct QKXingTongTuiJianViewControllerArguments {
    // The style index of the appearance page ("init:"): 1 transparent, 0 opaque; it chooses the list.
    int selectIndex = 0;
};
