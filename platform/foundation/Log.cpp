#include "platform/foundation/Log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace qk {

namespace {

std::mutex s_mutex;
std::string s_path;
std::FILE* s_file = nullptr; // opened at the first line after the path is set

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

} // namespace

void setLogFile(std::string path)
{
    std::lock_guard lock(s_mutex);
    closeFile();
    s_path = std::move(path);
}

void NSLog(std::string_view line)
{
    std::lock_guard lock(s_mutex);
    std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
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
