#include "platform/host/EndSignals.h"

#include "platform/foundation/RunLoop.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace qk {

namespace {

constexpr std::array<int, 3> kSignals { SIGTERM, SIGINT, SIGHUP };

std::atomic<int> signalled { 0 }; // how many came
// The pipe a signal writes a byte into and nobody drains, so that a wait for input can wait for it too.
int wakeRead = -1;
std::atomic<int> wakeWrite { -1 };
// The watcher's pipe: each signal's number as a byte; a 0 tells the watcher to stop.
int watchRead = -1;
std::atomic<int> watchWrite { -1 };
std::array<struct sigaction, kSignals.size()> previous {};
std::array<bool, kSignals.size()> installed {};
int depth = 0;

std::mutex answerLock;
std::condition_variable answerCame;
bool stopping = false; // the run has wound down: the outermost watch ends
// A program that exits while the watch lives (exit() from anywhere) must not abort over it.
struct Watcher {
    std::thread thread;
    ~Watcher()
    {
        if (thread.joinable())
            thread.detach();
    }
} watcher;

static_assert(std::atomic<int>::is_always_lock_free, "a signal handler writes these");

extern "C" void noteEnd(int signal)
{
    int saved = errno;
    signalled.fetch_add(1);
    char byte = char(signal);
    if (int wake = wakeWrite.load(); wake >= 0) [[maybe_unused]]
        auto written = ::write(wake, &byte, 1);
    if (int watch = watchWrite.load(); watch >= 0) [[maybe_unused]]
        auto written = ::write(watch, &byte, 1);
    errno = saved;
}

const char* nameOf(int signal)
{
    switch (signal) {
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    default:
        return "SIGHUP";
    }
}

void say(const char* text)
{
    [[maybe_unused]] auto written = ::write(STDERR_FILENO, text, std::strlen(text));
}

// Ends the process as `signal` would have ended it without our handler. Only what a signal
// handler could call: the loop that does not answer may hold any lock (the log's, the heap's).
[[noreturn]] void endNow(int signal)
{
    say(program_invocation_short_name);
    say(": the main loop did not answer ");
    say(nameOf(signal));
    say(" in time; ending now\n");
    struct sigaction fallback { };
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    // Pending on this thread, where it is blocked, until the unblock delivers it.
    ::raise(signal);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    ::_exit(128 + signal);
}

void watch(std::chrono::milliseconds answerWithin)
{
    for (;;) {
        char byte = 0;
        ssize_t got = ::read(watchRead, &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || byte == 0)
            return;
        // Wakes the main loop, which asks received() at its next pass; a host waiting for input or
        // for the worker pool asks it too. Hearing it is not the answer: the run must also wind
        // down in time, whatever a worker it would wait for does. The first signal's time counts:
        // once this wait is over, the run has wound down and later signals pass at once.
        RunLoop::main().post(Owner {}, [] {});
        std::unique_lock wait(answerLock);
        if (!answerCame.wait_for(wait, answerWithin, [&] { return stopping; }))
            endNow(byte);
    }
}

void startWatcher(std::chrono::milliseconds answerWithin)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return;
    // The handler never waits for the watcher.
    ::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK);
    watchRead = ends[0];
    watchWrite = ends[1];
    // The watcher takes none of the signals itself: a handler running on it would leave its own
    // wait unanswered for nothing.
    sigset_t ours, before;
    sigemptyset(&ours);
    for (int signal : kSignals)
        sigaddset(&ours, signal);
    ::pthread_sigmask(SIG_BLOCK, &ours, &before);
    watcher.thread = std::thread(watch, answerWithin);
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

void stopWatcher()
{
    if (watcher.thread.joinable()) {
        {
            std::lock_guard guard(answerLock);
            stopping = true;
        }
        answerCame.notify_all();
        char stop = 0;
        // Blocking for this one byte: the watcher reads on until it comes.
        int write = watchWrite.load();
        ::fcntl(write, F_SETFL, ::fcntl(write, F_GETFL) & ~O_NONBLOCK);
        [[maybe_unused]] auto written = ::write(write, &stop, 1);
        watcher.thread.join();
    }
    if (int write = watchWrite.exchange(-1); write >= 0)
        ::close(write);
    if (watchRead >= 0)
        ::close(std::exchange(watchRead, -1));
}

} // namespace

EndSignals::EndSignals(std::chrono::milliseconds answerWithin)
{
    // One inside another (a program's run around its script's) changes nothing.
    if (depth++ > 0)
        return;
    signalled = 0;
    {
        std::lock_guard guard(answerLock);
        stopping = false;
    }
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
        wakeRead = ends[0];
        wakeWrite = ends[1];
    }
    startWatcher(answerWithin);
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        struct sigaction current { };
        if (::sigaction(kSignals[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue;
        struct sigaction action { };
        action.sa_handler = noteEnd;
        sigemptyset(&action.sa_mask);
        // Other waits go on as they were; the script's wait for input watches the pipe.
        action.sa_flags = SA_RESTART;
        installed[i] = ::sigaction(kSignals[i], &action, &previous[i]) == 0;
    }
}

EndSignals::~EndSignals()
{
    if (--depth > 0)
        return;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        if (std::exchange(installed[i], false))
            ::sigaction(kSignals[i], &previous[i], nullptr);
    }
    stopWatcher();
    if (int write = wakeWrite.exchange(-1); write >= 0)
        ::close(write);
    if (wakeRead >= 0)
        ::close(std::exchange(wakeRead, -1));
}

bool EndSignals::received()
{
    return signalled.load() > 0;
}

int EndSignals::descriptor()
{
    return wakeRead;
}

} // namespace qk
