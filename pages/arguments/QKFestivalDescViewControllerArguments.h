#pragma once

#include "platform/foundation/Dates.h"
#include "platform/foundation/PropertyList.h"

#include <memory>
#include <string>
#include <vector>

namespace qk {
class ViewController;
}

// The description page of a festival, solar term, history entry or joke.
struct QKFestivalDescViewControllerArguments {
    // setFanhui: how the page returns; 2 when its view lies over the opener's view.
    int fanhui = 0;
    // setBISShowDarkInfo: shows the info button.
    bool bISShowDarkInfo = false;
    // setStrKey: the entry whose description is shown.
    std::string strKey;
    // setDataAry: that entry's description record.
    qk::Plist dataAry;
    // setKeysArray: the keys the page steps through, and setKeyIndex: the shown key's place among them.
    std::vector<std::string> keysArray;
    int keyIndex = 0;
    // setXiaohua: 1 for the joke of the day.
    int xiaohua = 0;
    // setNextPageFlag: above 100 the text pages by pulling; 101 history days, 102 joke days.
    int nextPageFlag = 0;
    // setFestivalDate: the day of the joke or history entry shown.
    qk::Date festivalDate;
    // setQkhistoryview: the information page that opened a joke.
    std::weak_ptr<qk::ViewController> qkhistoryview;
};
