#include "ProgramStarter.h"
#include "Spawn.h"

#include "platform/foundation/Clock.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace bench {

double monotonicMilliseconds()
{
    return qk::clockMilliseconds(CLOCK_MONOTONIC);
}

bool runAsStarter(int argc, char** argv, int& status)
{
    if (argc < 4 || argv[1] != kStarter)
        return false;
    status = 1;
    const char* report = argv[2];
    char** words = argv + 3;
    pid_t pid = 0;
    double startedAt = monotonicMilliseconds();
    if (posix_spawn(&pid, words[0], nullptr, nullptr, words, environ) != 0)
        return true;
    std::ofstream(std::string(report) + ".pid") << pid << "\n";
    int ended = 0;
    rusage usage {};
    if (wait4(pid, &ended, 0, &usage) != pid)
        return true;
    std::ofstream(report) << std::fixed << startedAt << " " << (WIFEXITED(ended) && WEXITSTATUS(ended) == 0) << " "
                          << usage.ru_maxrss << "\n";
    status = 0;
    return true;
}

Run runMeasured(const std::vector<std::string>& programWords, const std::string& report,
    const std::vector<std::string>& unset, const std::vector<std::string>& extra,
    const std::function<void(pid_t)>& whileRunning)
{
    std::vector<std::string> words { std::filesystem::read_symlink("/proc/self/exe").string(), std::string(kStarter),
        report };
    words.insert(words.end(), programWords.begin(), programWords.end());
    std::vector<std::string> added = extra;
    std::vector<char*> environment;
    for (char** variable = environ; *variable; ++variable) {
        std::string_view text(*variable);
        bool dropped = false;
        for (const auto& name : unset)
            dropped = dropped || text.starts_with(name + "=");
        if (!dropped)
            environment.push_back(*variable);
    }
    for (auto& variable : added)
        environment.push_back(variable.data());
    environment.push_back(nullptr);
    Run run;
    std::filesystem::remove(report);
    std::filesystem::remove(report + ".pid");
    pid_t starter = spawnQuietly(std::move(words), environment.data());
    if (!starter)
        return run;
    int status = 0;
    pid_t program = 0;
    while (true) {
        pid_t ended = waitpid(starter, &status, whileRunning ? WNOHANG : 0);
        if (ended == starter)
            break;
        if (ended < 0)
            return run;
        if (!program)
            std::ifstream(report + ".pid") >> program;
        if (program)
            whileRunning(program);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::filesystem::remove(report + ".pid");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return run;
    std::ifstream in(report);
    long peakKiB = 0;
    in >> run.startedAt >> run.ok >> peakKiB;
    run.ok = run.ok && in;
    run.peakMiB = double(peakKiB) / 1024.0;
    std::filesystem::remove(report);
    return run;
}

} // namespace bench
