#pragma once

#include <string>
#include <vector>

// The fate page of a birth chart: the two codes it maps to fixed texts and the fate stars found.
struct QKMingLIViewControllerArguments {
    int taohua = 0; // peach-blossom code, 0 to 3
    int guiren = 0; // benefactor code, 0 to 4
    std::vector<std::string> mingliAry; // fate-star names, in the chart's order
};
