#pragma once

#include <string>

// The five-elements page of a birth chart.
struct shengChenBaZiViewControllerArguments {
    std::string baziString; // the chart text "甲子年  丙寅月  丁卯日"
    std::string shengchenString; // the hour pillar "甲子时"
};
