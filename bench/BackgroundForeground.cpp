// Going to the background and coming back, timed in the program as a user meets it: the
// background schedules the reminders of the coming days (badges, memos, festival notices) and the
// foreground cancels them, each in one write of the notification store. Each round runs the
// program headless in a new process over a copy of a prepared home (launched once before, as a
// user starts the program on any day but the first), lets the launch settle, and follows
// `background`, a minute, `foreground`; the host writes each line's processor, wall and main-loop
// busy time with the frame painted after it (--step-times). The main-loop time is the figure
// judged, in every home: a window's main loop can draw nothing else meanwhile.
//
//   build/release/bench/bench_BackgroundForeground [ROUNDS [PROGRAM]]
// ROUNDS: 5 unless given (each line's median is shown); PROGRAM: the program's build beside this
// one unless given.
#include "LargeMemoBook.h"
#include "support/LaunchHomes.h"
#include "support/SampleServices.h"
#include "support/StepTimes.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using bench::fixed;
using bench::median;

// The day of bench_FirstVisits: the book's memos lie around it.
constexpr const char* kDate = "2026-05-20 10:00:00";
constexpr double kFrameMs = 16;
constexpr int kColumn = 24;
const std::vector<std::string> kTimed { "background", "foreground" };

std::string s_program = QK_PROGRAM;
std::string s_services;

bool runProgram(const std::string& home, const std::string& script, const std::string& times)
{
    return steptimes::runHeadless(s_program, largebook::bundlePath(), home, kDate, script, s_services, times, environ);
}

using steptimes::Figures;

} // namespace

int main(int argc, char** argv)
{
    int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    if (argc > 2)
        s_program = argv[2];
    bench::Stage stage;
    if (!bench::setUp("background-foreground", stage))
        return 1;
    s_services = stage.served.server->baseURL();
    const std::string root = stage.root;
    const std::string script = root + "/steps.txt";
    std::ofstream(script) << "launch\nadvance 10\nbackground\nadvance 60\nforeground\nadvance 1\n";
    const std::string loadBefore = bench::loadAverage();
    // [home][timed line]
    std::vector<std::vector<Figures>> figures(bench::homes().size(), std::vector<Figures>(kTimed.size()));
    for (std::size_t h = 0; h < bench::homes().size(); ++h) {
        const auto& home = bench::homes()[h];
        std::string prepared = root + "/home" + std::to_string(h);
        std::cerr << "preparing the home with " << home.name << "\n";
        std::string first = bench::prepareBook(home, prepared);
        if (first.empty() || !runProgram(prepared, first, {})) {
            std::cerr << "cannot prepare the home with " << home.name << "\n";
            return 1;
        }
        for (int round = 0; round < rounds; ++round) {
            std::string folder = root + "/round";
            bench::freshHome(prepared, folder);
            std::string file = root + "/times.txt";
            fs::remove(file);
            bool ran = runProgram(folder, script, file);
            auto lines = steptimes::read(file);
            for (std::size_t t = 0; t < kTimed.size(); ++t) {
                auto found = std::find_if(
                    lines.begin(), lines.end(), [&](const steptimes::Timed& line) { return line.line == kTimed[t]; });
                if (!ran || found == lines.end()) {
                    std::cerr << "round " << round << " over " << home.name << " has no " << kTimed[t] << " line (see "
                              << folder << "/Library/Logs/app.log)\n";
                    return 1;
                }
                figures[h][t].wall.push_back(found->wall);
                figures[h][t].processor.push_back(found->processor);
                figures[h][t].busy.push_back(found->busy);
            }
        }
    }
    std::cout << "the script line's wall / processor time (every thread) / main loop's busy time in ms, its frame\n"
                 "painted, median of "
              << rounds << " rounds (a new process each, after a launch and 10 s);\nload average before: " << loadBefore
              << ", after: " << bench::loadAverage() << "\n"
              << std::left << std::setw(16) << "line";
    for (const auto& home : bench::homes())
        std::cout << std::setw(kColumn) << home.name;
    std::cout << "goal (main loop, idle machine, each home)\n";
    int missed = 0;
    for (std::size_t t = 0; t < kTimed.size(); ++t) {
        std::cout << std::setw(16) << kTimed[t];
        for (std::size_t h = 0; h < bench::homes().size(); ++h)
            std::cout << std::setw(kColumn)
                      << (fixed(median(figures[h][t].wall)) + " / " + fixed(median(figures[h][t].processor)) + " / "
                             + fixed(median(figures[h][t].busy)));
        bool met = true;
        for (std::size_t h = 0; h < bench::homes().size(); ++h)
            met = met && median(figures[h][t].busy) < kFrameMs;
        missed += met ? 0 : 1;
        std::cout << "< " << kFrameMs << (met ? "  met" : "  MISSED") << "\n";
    }
    fs::remove_all(root);
    return missed ? 1 : 0;
}
