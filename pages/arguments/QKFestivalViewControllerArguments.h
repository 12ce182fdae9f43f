#pragma once

// The festival and public-holiday list. The page is not built yet: its builder moves this header beside it (see
// PageRegistry.h).
struct QKFestivalViewControllerArguments {
    // setSelectIndex: the region tab chosen last.
    unsigned selectIndex = 0;
};
