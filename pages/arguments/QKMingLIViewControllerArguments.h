#pragma once

#include <string>
#include <vector>

// The fate page of a birth chart: the peach-blossom code 0-3, the benefactor code 0-4 and the
// names of the chart's lucky stars.
struct QKMingLIViewControllerArguments {
    int taohua = 0;
    int guiren = 0;
    std::vector<std::string> mingliAry;
};
