/*
 * Forks a child to run the work and, as its tracer, stops it at system calls to note syncs and
 * renames in order. The child stops itself before the work so that the parent can set the trace
 * options first; the parent then resumes it from stop to stop until it ends. Paths are read
 * through /proc while the child is stopped. What the work changes in ordinary variables stays in
 * the child.
 */
#include "testing/DiskSteps.h"

#include <csignal>
#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qk::testing {

namespace {

std::string fdPath(pid_t child, std::uint64_t fd)
{
    std::string link = "/proc/" + std::to_string(child) + "/fd/" + std::to_string(fd);
    char target[4096];
    // readlink adds no NUL, so the returned length bounds the text; a failed lookup gives an empty
    // path.
    ssize_t length = ::readlink(link.c_str(), target, sizeof target);
    return length > 0 ? std::string(target, std::size_t(length)) : std::string();
}

// A NUL-ended string at `address` in the child.
std::string childString(int memory, std::uint64_t address)
{
    std::string text;
    char chunk[256];
    // A 300-character string takes two reads: 256 bytes, then again from address + 256, where the
    // NUL is at index 44. A failed read ends with what has been gathered.
    for (;;) {
        ssize_t got = ::pread(memory, chunk, sizeof chunk, off_t(address + text.size()));
        if (got <= 0)
            return text;
        for (ssize_t i = 0; i < got; ++i) {
            if (chunk[i] == '\0')
                return text;
            text += chunk[i];
        }
    }
}

} // namespace

std::optional<std::vector<DiskStep>> diskStepsOf(const std::function<void()>& work)
{
    pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            ::_exit(2);
        ::raise(SIGSTOP);
        work();
        ::_exit(0);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) {
        ::waitpid(child, &status, 0);
        return std::nullopt; // the child could not be traced and has left
    }
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    int memory = ::open(("/proc/" + std::to_string(child) + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
    std::vector<DiskStep> steps;
    for (;;) {
        if (::ptrace(PTRACE_SYSCALL, child, nullptr, nullptr) != 0 || ::waitpid(child, &status, 0) != child)
            break;
        if (WIFEXITED(status) || WIFSIGNALED(status))
            break;
        // PTRACE_O_TRACESYSGOOD sets bit 0x80 in the signal of a system call stop, which tells it
        // from other stops.
        if (!WIFSTOPPED(status) || WSTOPSIG(status) != (SIGTRAP | 0x80))
            continue;
        __ptrace_syscall_info info {};
        // A call stops on entry and again on its return; taking entries alone notes it once,
        // whether or not it then succeeds.
        if (::ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof info, &info) <= 0 || info.op != PTRACE_SYSCALL_INFO_ENTRY)
            continue;
        const auto& call = info.entry;
        if (call.nr == SYS_fsync || call.nr == SYS_fdatasync)
            steps.push_back({ DiskStep::Kind::Sync, fdPath(child, call.args[0]) });
#ifdef SYS_rename
        else if (call.nr == SYS_rename)
            steps.push_back({ DiskStep::Kind::Rename, childString(memory, call.args[1]) });
#endif
        else if (call.nr == SYS_renameat || call.nr == SYS_renameat2)
            steps.push_back({ DiskStep::Kind::Rename, childString(memory, call.args[3]) });
    }
    if (memory >= 0)
        ::close(memory);
    // The child is still there only when resuming or waiting failed: it is killed and reaped, and
    // the steps so far are returned.
    if (!WIFEXITED(status) && !WIFSIGNALED(status)) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    return steps;
}

} // namespace qk::testing
