#pragma once

#include <string>

// The fate-phrase explanation page, opened by the birth chart and by the fate page for one phrase.
struct MingZhongMingXiangArguments {
    std::string mingString; // the phrase, and its key in the explanation list
};
