// Runs the writes a launch makes in child processes killed at random moments until `launches`
// launches have run, and checks after each kill that the settings and defaults read back. A
// program of its own: forking the whole test executable costs far more than forking this one.
//
//   qk_settings_crash_writer HOME SEED LAUNCHES   → prints "ok" or what could not be read
//
// A forked child's first round is slow (its pages are copied as it touches them), so each
// child runs several launches, and the kill falls anywhere among them.
#include "app/MainScreenRules.h"
#include "engine/QKGlobalSettings.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kBallast = 300;

// What a launch writes: the rating counter into the settings file, the whole settings
// dictionary, and a one-time flag into the defaults.
void launchWrites(int launch)
{
    QKGlobal::ResetGlobalDictionaries();
    // The counter stops being written once it passes its last step; this keeps it going.
    MainScreenRules::storeRatingCounter(launch % 30);
    QKGlobal::SetQKSettingsValue("launches", qk::Plist(launch));
    QKGlobal::SaveGlobalDictQKSettings();
    qk::UserDefaults::standard().setObject("launches", launch);
    qk::UserDefaults::flushAll();
}

constexpr int kRoundsPerChild = 14; // the kill falls within this many rounds of the first

// Repeated until killed; a byte on `done` after each round, so the kill can fall among the
// writes rather than in the start of the process, and the launches can be counted.
[[noreturn]] void launchWritesForever(int done)
{
    for (int launch = 0;; ++launch) {
        launchWrites(launch);
        char byte = 1;
        [[maybe_unused]] auto written = ::write(done, &byte, 1);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s HOME SEED RUNS\n", argv[0]);
        return 2;
    }
    qk::Sandbox::setHome(argv[1]);
    qk::setLogFile("");
    // Big enough that a kill often lands inside a write.
    qk::Plist ballast = qk::Plist::array();
    for (int i = 0; i < kBallast; ++i)
        ballast.append(qk::Plist("压舱物 " + std::to_string(i)));
    QKGlobal::SetQKSettingsValue("ballast", ballast);
    if (!QKGlobal::SaveGlobalDictQKSettings()) {
        std::printf("cannot write the first settings\n");
        return 1;
    }
    const std::string settings = QKGlobal::filePath("QKSettings.plist");
    const std::string defaults
        = qk::files::join(qk::Sandbox::preferences(), qk::Sandbox::bundleIdentifier() + ".plist");

    // How long one round takes here.
    auto before = std::chrono::steady_clock::now();
    launchWrites(0);
    auto round = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - before);
    std::mt19937 random(static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)));
    std::uniform_int_distribution<long> moment(0, kRoundsPerChild * long(round.count()));
    const int launches = std::atoi(argv[3]);
    int launched = 0;
    for (int run = 0; launched < launches; ++run) {
        int done[2];
        if (::pipe(done) != 0)
            return 1;
        pid_t child = ::fork();
        if (child < 0)
            return 1;
        if (child == 0)
            launchWritesForever(done[1]);
        ::close(done[1]);
        char byte = 0;
        if (::read(done[0], &byte, 1) != 1)
            return 1;
        ::usleep(useconds_t(moment(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // The rounds finished, and the one the kill cut short.
        launched += 2;
        while (::read(done[0], &byte, 1) == 1)
            ++launched;
        ::close(done[0]);

        qk::Plist read = qk::Plist::readFile(settings);
        if (read.type() != qk::Plist::Type::Dictionary || read.get("ballast").size() != std::size_t(kBallast)) {
            std::printf("run %d: the settings file cannot be read\n", run);
            return 1;
        }
        if (qk::files::exists(defaults) && qk::Plist::readFile(defaults).type() != qk::Plist::Type::Dictionary) {
            std::printf("run %d: the defaults file cannot be read\n", run);
            return 1;
        }
    }
    std::printf("ok\n");
    return 0;
}
