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

// A timed line's figures over the rounds (ms).
struct Figures {
    std::vector<double> wall, processor, busy;
};

// The program headless in `home` over `bundle` at the local time `date`, following `script`, every
// service at the content server `services`, writing its step times to `times` when one is named.
inline bool runHeadless(const std::string& program, const std::string& bundle, const std::string& home,
    const std::string& date, const std::string& script, const std::string& services, const std::string& times,
    char** environment)
{
    std::vector<std::string> words { program, "--headless", "--home", home, "--bundle", bundle, "--date", date,
        "--script", script };
    addServices(words, services);
    if (!times.empty()) {
        words.push_back("--step-times");
        words.push_back(times);
    }
    return runQuietly(std::move(words), environment);
}

} // namespace steptimes
