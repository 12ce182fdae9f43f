#pragma once

// A process that posix_spawn starts shares this one's memory until its exec, and Linux carries the
// peak of that memory into the new program's ru_maxrss: read so, a launch's peak would be at least
// the bench's own (its content server, the book it made). So a bench starts the program through a
// small process of its own: the bench run anew with kStarter as its first word, which starts the
// program, waits for it and writes to a file the clock just before the start and the program's
// process id, then whether it ended well and its peak resident memory.
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace bench {

inline constexpr std::string_view kStarter = "--start-and-report";

// The monotonic clock in ms, as the program writes it (--step-times, --present-times).
double monotonicMilliseconds();

// A bench's main calls this first: when it was started as the starter, it does that work and
// returns true with the exit status in `status`.
bool runAsStarter(int argc, char** argv, int& status);

struct Run {
    bool ok = false; // started, and ended with status 0
    double startedAt = 0; // monotonic ms just before the program was started
    double peakMiB = 0;
};

// Runs the program (`words`: its path and arguments) through the starter, without a shell between,
// its terminal discarded, with the bench's environment less the variables named in `unset` and
// plus `extra` ("NAME=value"). `whileRunning`, when given, is called with the program's process
// id every few milliseconds until the program ends. `report` is a file the starter may write.
Run runMeasured(const std::vector<std::string>& words, const std::string& report,
    const std::vector<std::string>& unset = {}, const std::vector<std::string>& extra = {},
    const std::function<void(pid_t)>& whileRunning = {});

} // namespace bench
