#pragma once

#include <string>

// The star-sign character page pushed for one sign: its simplified name (双鱼座).
struct QKXingzuoxinggeViewControllerArguments {
    std::string xingzuo;
};
