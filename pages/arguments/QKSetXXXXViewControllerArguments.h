#pragma once

// The restriction policy page of one city. The page is not built yet: its builder moves this header beside it (see
// PageRegistry.h).
struct QKSetXXXXViewControllerArguments {
    // setFlag: 0 北京, 1 成都, 2 杭州, 3 天津, 4 上海, 5 苏州.
    int flag = 0;
};
