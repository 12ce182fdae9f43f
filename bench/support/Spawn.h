#pragma once

// Starting a process for the benchmarks: the program first, no shell between, its standard output
// and error discarded.

#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/types.h>
#include <vector>

namespace bench {

// Starts `words` over `environment`, closing `closedInChild` in the new process; with
// `searchPath` the first word is looked up in PATH. The process id, or 0 when it could not start.
inline pid_t spawnQuietly(std::vector<std::string> words, char** environment,
    const std::vector<int>& closedInChild = {}, bool searchPath = false)
{
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd : closedInChild)
        posix_spawn_file_actions_addclose(&actions, fd);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int failed = searchPath ? posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environment)
                            : posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environment);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? 0 : pid;
}

} // namespace bench
