#pragma once

#include <string>
#include <string_view>

namespace qk {

// The application's log: one line to stderr and, once a sandbox home is set, to its log file.
void NSLog(std::string_view line);

// Where the log file lives; empty turns the file off.
void setLogFile(std::string path);

} // namespace qk
