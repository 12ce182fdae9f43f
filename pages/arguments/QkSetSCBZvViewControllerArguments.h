#pragma once

#include "platform/graphics/UsersText.h"

#include <string>

// The birth-chart page's inputs, set by the birth-time input page and the saved-records page
// before the chart's view loads (the saved-records page may set them again on a shown chart).
struct QkSetSCBZvViewControllerArguments {
    unsigned duihao = 0; // the calendar of entry: 0 solar, 1 lunar
    unsigned yearSelected = 0, monthSelected = 0, daySelected = 0; // the solar birth date
    unsigned selectDay = 0, selectMonth = 0; // the same day and month again
    std::string shichenString; // the birth time as shown, "上午12:30"
    unsigned hourSelected = 0; // the birth hour 0-23
    // A saved person: the name shown when saving again, and the record that saving renames.
    qk::UsersText nameString;
    int ShengChenManFlag = 0; // 1: the chart is the saved record ShengChenManID
    long long ShengChenManID = 0;
};
