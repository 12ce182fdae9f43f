#pragma once

#include <string>

// The lunar mansion page of a birth chart.
struct XingXiuViewControllerArguments {
    std::string title; // the mansion with 宿, as the chart shows it (室宿, 畢宿)
};
