#pragma once

#include <string>

// The air-quality page: the readings of the current city as the weather page read them.
struct AQIViewControllerArguments {
    std::string strTime; // hours and minutes of the reading
    std::string strAqi;
    std::string strPm25;
    std::string strPm10;
    std::string strSo2;
    std::string strNo2;
    std::string strO3;
    std::string strCo;
    std::string strTitle; // the city's name
};
