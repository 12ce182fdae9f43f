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

// Where the log file lives; empty turns the file off.
void setLogFile(std::string path);

} // namespace qk
