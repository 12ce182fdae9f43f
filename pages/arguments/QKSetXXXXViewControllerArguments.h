#pragma once

#include <string>

// The restriction policy page of one city.
struct QKSetXXXXViewControllerArguments {
    // setFlag: 0 北京, 1 成都, 2 杭州, 3 天津, 4 上海, 5 苏州.
    int flag = 0;
    // setCity: "historyV" when the information page opens it; setWeihao: the weekday rotation text.
    std::string city;
    std::string weihao;
};
