#include "platform/foundation/Log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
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
std::FILE* s_file = nullptr; // opened at the first line after the path is set
TerminalLog s_terminal = TerminalLog::Everything;

bool verboseByDefault()
{
#ifdef NDEBUG
    const char* asked = std::getenv("QK_VERBOSE_LOG");
    return asked && *asked && std::string_view(asked) != "0";
#else
    return true;
#endif
}

std::atomic<bool> s_verbose { verboseByDefault() };

void closeFile()
{
    if (s_file)
        std::fclose(s_file);
    s_file = nullptr;
}

void write(Level level, std::string_view line)
{
    // The file keeps the lines exactly as logged; the terminal marks what is not ordinary.
    std::string_view mark = level == Level::Error ? "error: " : level == Level::Warning ? "warning: " : "";
    std::lock_guard lock(s_mutex);
    if (level != Level::Info || s_terminal == TerminalLog::Everything)
        std::fprintf(stderr, "%.*s%.*s\n", int(mark.size()), mark.data(), int(line.size()), line.data());
    if (s_path.empty())
        return;
    if (!s_file)
        s_file = std::fopen(s_path.c_str(), "a");
    if (s_file) {
        std::fprintf(s_file, "%.*s\n", int(line.size()), line.data());
        // Each line reaches the file at once: a crash or a reader must not miss the last ones.
        std::fflush(s_file);
    }
}

} // namespace

void setLogFile(std::string path)
{
    std::lock_guard lock(s_mutex);
    closeFile();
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

void NSLogVerbose(std::string_view line)
{
    if (s_verbose.load(std::memory_order_relaxed))
        NSLog(line);
}

bool verboseLogging()
{
    return s_verbose.load();
}

void setVerboseLogging(bool on)
{
    s_verbose = on;
}

} // namespace qk
