#pragma once

#include "almanac/AlmanacScript.h"
#include "platform/foundation/Dates.h"

#include <string>

// The texts at the top of the almanac page for the shown date.
struct AlmanacHeading {
    std::string monthTitle; // "2016年2月": year and month, the month without a leading zero
    std::string dayNumber; // "12"
    std::string nongliStr; // lunar month and day: "正月初五 "
    std::string weekday; // "周五"
    std::string weekOfYear; // "第6周"
    std::string starSign; // "水瓶座"

    // Captions follow the script setting, as every caption does.
    static AlmanacHeading of(qk::CivilDate date, AlmanacScript script);
    // The star sign of a month and day, by the almanac's own boundaries.
    static std::string starSignOf(int month, int day, AlmanacScript script);
};
