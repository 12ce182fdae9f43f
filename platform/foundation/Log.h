#pragma once

#include <string>
#include <string_view>

namespace qk {

// The application's log: one line to stderr and, once a sandbox home is set, to its log file.
void NSLog(std::string_view line);

// Lines that say how routine work goes, logged on every pass (a month's festival texts): written
// only when verbose logging is on, which it is in debug builds, or when QK_VERBOSE_LOG is set.
void NSLogVerbose(std::string_view line);
bool verboseLogging();
void setVerboseLogging(bool on);

// Where the log file lives; empty turns the file off. The file stays open while it is in use.
void setLogFile(std::string path);

} // namespace qk
