#pragma once

// A headless run of the program for the benchmarks that time a user's steps: the program started
// with its terminal discarded, and the lines its --step-times file holds.

#include "Spawn.h"

#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace steptimes {

// One line of the times: the processor time of every thread of the program and the wall time of
// a script line with its frame, the monotonic clock at its end and the main loop's busy time (ms).
struct Timed {
    double processor = 0, wall = 0, end = 0, busy = 0;
    std::string line;
};

inline std::vector<Timed> read(const std::string& path)
{
    std::vector<Timed> times;
    std::ifstream in(path);
    Timed timed;
    while (in >> timed.processor >> timed.wall >> timed.end >> timed.busy && std::getline(in >> std::ws, timed.line))
        times.push_back(timed);
    return times;
}

// The options that point every service of the program at a content server serving the sample
// content at `base`.
inline void addServices(std::vector<std::string>& words, const std::string& base)
{
    for (const char* service : { "content", "weather", "warning", "news", "partners", "store" }) {
        words.push_back("--" + std::string(service) + "-url");
        words.push_back(base + (std::string(service) == "content" ? "" : "/outside/" + std::string(service)));
    }
}

// Runs `words` (the program first, without a shell between) over `environment`, its standard
// output and error discarded; true when it ends with status 0.
inline bool runQuietly(std::vector<std::string> words, char** environment)
{
    pid_t pid = bench::spawnQuietly(std::move(words), environment);
    int status = 0;
    return pid && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace steptimes
