#pragma once

#include <string>
#include <vector>

// The compass. The page is not built yet: its builder moves this header beside it (see
// PageRegistry.h).
struct CompassViewControllerArguments {
    // setYjAlgorithmView: the almanac page; the compass reads only its luoPanArray, the
    // directions of the gods of wealth, joy and fortune in either script ("东北" or "東北").
    std::vector<std::string> luoPanArray;
};
