#include "platform/foundation/Log.h"

#include <cstdio>
#include <mutex>

namespace qk {

namespace {
std::mutex s_mutex;
std::string s_path;
} // namespace

void setLogFile(std::string path)
{
    std::lock_guard lock(s_mutex);
    s_path = std::move(path);
}

void NSLog(std::string_view line)
{
    std::lock_guard lock(s_mutex);
    std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
    if (s_path.empty())
        return;
    if (std::FILE* file = std::fopen(s_path.c_str(), "a")) {
        std::fprintf(file, "%.*s\n", int(line.size()), line.data());
        std::fclose(file);
    }
}

} // namespace qk
