#pragma once

#include <string>

// The travel web page (tools/CaiPiaoBaoViewController).
struct CaiPiaoBaoViewControllerArguments {
    // init: the address to load.
    std::string urlString;
};
