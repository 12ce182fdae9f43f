#pragma once

// A program a test starts through the shell meets every service as the test has it: those the test
// set, and the rest at the closed port, never a content server running beside the tests. The
// options the command gives the program still win.

#include "platform/net/ServiceURLs.h"

#include <string>

namespace qk {

// "QK_CONTENT_URL='…' … " to put before the program in a shell command.
inline std::string childServices()
{
    std::string words;
    for (const auto& variable : ServiceURLs::environment()) {
        auto equals = variable.find('=');
        words += variable.substr(0, equals + 1) + "'" + variable.substr(equals + 1) + "' ";
    }
    return words;
}

} // namespace qk
