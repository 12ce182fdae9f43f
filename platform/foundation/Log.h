#pragma once

#include <string>
#include <string_view>

namespace qk {

// The application's log: every line goes to the sandbox's log file once one is set; which lines
// also reach stderr is the terminal's choice (everything unless told otherwise).
// NSLog writes the application's ordinary lines; warnings and errors name failures a person
// running the program should see.
void NSLog(std::string_view line);
void logWarning(std::string_view line);
void logError(std::string_view line);

enum class TerminalLog {
    Everything,
    WarningsAndErrors,
};
void setTerminalLog(TerminalLog);

// Lines that say how routine work goes, logged on every pass (a month's festival texts): written
// only when verbose logging is on, which it is in debug builds, or when QK_VERBOSE_LOG is set.
void NSLogVerbose(std::string_view line);
bool verboseLogging();
void setVerboseLogging(bool on);

// Where the log file lives; empty turns the file off. The file stays open while it is in use.
void setLogFile(std::string path);

} // namespace qk
