#pragma once

#include <string>
#include <vector>

// The double-hour pages of one day (almanac/QKVaRirShowViewController).
struct QKVaRirShowViewControllerArguments {
    // setRiTianGanString: the day pillar, stem first ("甲子").
    std::string riTianGanString;
    // setRiTianGanNum: the day's place in the cycle of sixty, as decimal text ("0" for 甲子).
    std::string riTianGanNum;
    // setVaRirXiangChongMutArray: the twelve hour verdicts, 子 first ("吉", "凶", "凶(日破时)").
    std::vector<std::string> vaRirXiangChongMutArray;
};
