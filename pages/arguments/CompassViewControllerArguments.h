#pragma once

#include <string>
#include <vector>

// The compass (tools/CompassViewController). Its arguments stay below the screens: the almanac
// opens it without knowing the tools library.
struct CompassViewControllerArguments {
    // setYjAlgorithmView: the almanac page; the compass reads only its luoPanArray, the
    // directions of the gods of wealth, joy and fortune in either script ("东北" or "東北").
    std::vector<std::string> luoPanArray;
};
