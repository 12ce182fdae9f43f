#pragma once

#include <string>

// The fate-text page of a birth chart. The page is not built yet: its builder moves this header beside it (see
// PageRegistry.h).
struct MingZhongMingXiangArguments {
    // setMingString: the fate phrase, also the key of its explanation.
    std::string mingString;
};
