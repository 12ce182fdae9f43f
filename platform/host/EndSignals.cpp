#include "platform/host/EndSignals.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace qk {

namespace {

constexpr std::array<int, 2> kSignals { SIGTERM, SIGINT };

volatile std::sig_atomic_t signalled = 0;
// The pipe a signal writes a byte into, so that a wait for input can wait for it too.
int wakeRead = -1;
volatile std::sig_atomic_t wakeWrite = -1;
std::array<struct sigaction, kSignals.size()> previous {};
std::array<bool, kSignals.size()> installed {};
int depth = 0;

extern "C" void noteEnd(int)
{
    int saved = errno;
    signalled = 1;
    if (wakeWrite >= 0) {
        char byte = 1;
        [[maybe_unused]] auto written = ::write(wakeWrite, &byte, 1);
    }
    errno = saved;
}

} // namespace

EndSignals::EndSignals()
{
    // One inside another (a program's run around its script's) changes nothing.
    if (depth++ > 0)
        return;
    signalled = 0;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
        wakeRead = ends[0];
        wakeWrite = ends[1];
    }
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
    int write = wakeWrite;
    wakeWrite = -1;
    if (write >= 0)
        ::close(write);
    if (wakeRead >= 0)
        ::close(std::exchange(wakeRead, -1));
}

bool EndSignals::received()
{
    return signalled != 0;
}

int EndSignals::descriptor()
{
    return wakeRead;
}

} // namespace qk
