#include "platform/foundation/Log.h"

#include <cstdio>
#include <mutex>

namespace qk {

namespace {

enum class Level {
    Info,
    Warning,
    Error,
};

std::mutex s_mutex;
std::string s_path;
TerminalLog s_terminal = TerminalLog::Everything;

void write(Level level, std::string_view line)
{
    // The file keeps the lines exactly as logged; the terminal marks what is not ordinary.
    std::string_view mark = level == Level::Error ? "error: " : level == Level::Warning ? "warning: " : "";
    std::lock_guard lock(s_mutex);
    if (level != Level::Info || s_terminal == TerminalLog::Everything)
        std::fprintf(stderr, "%.*s%.*s\n", int(mark.size()), mark.data(), int(line.size()), line.data());
    if (s_path.empty())
        return;
    if (std::FILE* file = std::fopen(s_path.c_str(), "a")) {
        std::fprintf(file, "%.*s\n", int(line.size()), line.data());
        std::fclose(file);
    }
}

} // namespace

void setLogFile(std::string path)
{
    std::lock_guard lock(s_mutex);
    s_path = std::move(path);
}

void setTerminalLog(TerminalLog terminal)
{
    std::lock_guard lock(s_mutex);
    s_terminal = terminal;
}

void NSLog(std::string_view line)
{
    write(Level::Info, line);
}

void logWarning(std::string_view line)
{
    write(Level::Warning, line);
}

void logError(std::string_view line)
{
    write(Level::Error, line);
}

} // namespace qk
