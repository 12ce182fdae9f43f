#pragma once

#include "platform/foundation/PropertyList.h"

#include <string>
#include <vector>

// The festival description page. The page is not built yet: its builder moves this header beside it (see
// PageRegistry.h).
struct QKFestivalDescViewControllerArguments {
    // setFanhui: how the page returns; 2 when opened from a festival notice.
    int fanhui = 0;
    // setBISShowDarkInfo: shows the info button.
    bool bISShowDarkInfo = false;
    // setStrKey: the festival whose description is shown.
    std::string strKey;
    // setDataAry: that festival's description record.
    qk::Plist dataAry;
    // setKeysArray: the keys the page steps through, and setKeyIndex: the shown key's place among them.
    std::vector<std::string> keysArray;
    int keyIndex = 0;
};
