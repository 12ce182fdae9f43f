#pragma once

// The restriction policy page of one city.
struct QKSetXXXXViewControllerArguments {
    // setFlag: 0 北京, 1 成都, 2 杭州, 3 天津, 4 上海, 5 苏州.
    int flag = 0;
};
