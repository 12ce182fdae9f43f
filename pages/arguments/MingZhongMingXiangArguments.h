#pragma once

#include <string>

// The fate-text page of a birth chart (not built yet), opened by the fate page.
struct MingZhongMingXiangArguments {
    // setMingString: the fate phrase, also the key of its explanation.
    std::string mingString;
};
