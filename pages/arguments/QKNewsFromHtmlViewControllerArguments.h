#pragma once

#include <string>

// The web page of a festival or of a history-of-today entry.
struct QKNewsFromHtmlViewControllerArguments {
    // init:jieRiName: the festival's page number and name.
    int jieRiPage = -1;
    std::string jieRiName;
    // init:dateString:classFlag: the history entry's page name, the day "MMdd" and the flag 1.
    std::string pageName;
    std::string dateString;
    int classFlag = 0;
};
