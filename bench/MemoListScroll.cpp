// The memo list scrolled with the wheel through a book of 10,000 memos that all lie ahead (the book
// of LargeMemoBook.h seen from a day before its first memo): the list reads its rows in batches as
// it is scrolled, and no step of the scroll may hold the main loop longer than a frame. Each round
// runs the program headless in a new process over a copy of the prepared home, opens the memo list
// from the main screen and turns the wheel over it, a few notches a script line, far past the
// rows of its first batches; the host writes each line's processor, wall and main-loop busy time
// with the frame painted after it (--step-times). The work the list hands to the worker pool ends
// within its line, as the headless host lets it, and counts in the line's wall and processor time
// but not in its main-loop time: a window's main loop goes on drawing meanwhile.
//
//   build/release/bench/bench_MemoListScroll [ROUNDS [PROGRAM]]
// ROUNDS: 3 unless given (each step's median is taken); PROGRAM: the program's build beside this
// one unless given.
#include "LargeMemoBook.h"
#include "support/LaunchHomes.h"
#include "support/SampleServices.h"
#include "support/StepTimes.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using bench::fixed;
using bench::median;

// The book of LargeMemoBook.h, all of it.
const bench::Home kBook { "10,000 memos", 0, largebook::kOneOff + largebook::kRepeating };
// A day before the book's first memo: every one of its 10,000 memos lies ahead.
constexpr const char* kDate = "2019-12-20 10:00:00";
// Notches a script line turns the wheel (towards the user: down the list), and lines: the list
// passes well over 3,000 of its rows, through the batches that read past its first screens.
constexpr int kNotchesPerLine = 4;
constexpr int kLines = 1100;
constexpr const char* kWheelAt = "160 300";
constexpr double kFrameMs = 16;
constexpr int kPerRow = 10; // steps a line in the report
constexpr std::size_t kLongestShown = 5;

std::string s_program = QK_PROGRAM;
std::string s_services;

bool runProgram(const std::string& home, const std::string& script, const std::string& times)
{
    return steptimes::runHeadless(s_program, largebook::bundlePath(), home, kDate, script, s_services, times, environ);
}

// The book in a home of its own, launched once, as a user starts the program on any day but the
// first.
bool prepare(const std::string& folder)
{
    std::string script = bench::prepareBook(kBook, folder);
    return !script.empty() && runProgram(folder, script, {});
}

using steptimes::Figures;

} // namespace

int main(int argc, char** argv)
{
    int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    if (argc > 2)
        s_program = argv[2];
    bench::Stage stage;
    if (!bench::setUp("memo-list-scroll", stage))
        return 1;
    s_services = stage.served.server->baseURL();
    const std::string root = stage.root;
    const std::string prepared = root + "/home";
    std::cerr << "preparing the home with 10,000 memos ahead\n";
    if (!prepare(prepared)) {
        std::cerr << "cannot prepare the home\n";
        return 1;
    }
    // The lines before the scroll: the launch and its settling, the memo list's first visit.
    const std::vector<std::string> before { "launch", "advance 3", "tap btnruredur", "advance 1" };
    const std::string script = root + "/steps.txt";
    {
        std::ofstream out(script);
        for (const auto& line : before)
            out << line << "\n";
        for (int i = 0; i < kLines; ++i)
            out << "wheel " << kWheelAt << " " << kNotchesPerLine << "\n";
    }
    const std::string loadBefore = bench::loadAverage();
    std::vector<Figures> steps(kLines);
    for (int round = 0; round < rounds; ++round) {
        std::string home = root + "/round";
        bench::freshHome(prepared, home);
        std::string file = root + "/times.txt";
        fs::remove(file);
        bool ran = runProgram(home, script, file);
        // The wheel's lines, after those of the launch and the list's first visit.
        auto lines = steptimes::read(file);
        std::erase_if(lines, [](const steptimes::Timed& line) { return !line.line.starts_with("wheel "); });
        if (!ran || lines.size() != std::size_t(kLines)) {
            std::cerr << "round " << round << " stopped after " << lines.size() << " of " << kLines
                      << " steps of the wheel (see " << home << "/Library/Logs/app.log)\n";
            return 1;
        }
        for (int i = 0; i < kLines; ++i) {
            const auto& line = lines[std::size_t(i)];
            steps[std::size_t(i)].wall.push_back(line.wall);
            steps[std::size_t(i)].processor.push_back(line.processor);
            steps[std::size_t(i)].busy.push_back(line.busy);
        }
    }
    std::cout << "the memo list over 10,000 memos ahead, the wheel turned " << kNotchesPerLine << " notches a step, "
              << kLines << " steps;\neach step's median of " << rounds
              << " rounds (a new process each), its frame painted; load average before: " << loadBefore
              << ", after: " << bench::loadAverage() << "\n\nmain-loop busy time of each step, ms:\n";
    std::vector<double> busy(kLines);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        busy[i] = median(steps[i].busy);
        std::cout << (i % kPerRow == 0 ? std::string(i ? "\n" : "") + std::to_string(i + 1) + ":\t" : " ")
                  << fixed(busy[i]);
    }
    int over = int(std::count_if(busy.begin(), busy.end(), [](double ms) { return ms >= kFrameMs; }));
    // The longest steps, longest first: those that page in the next rows stand out among them.
    std::vector<std::size_t> order(steps.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return busy[a] > busy[b]; });
    std::cout << "\n\nwall / processor (every thread) / main-loop busy time, ms:\n";
    for (std::size_t rank = 0; rank < std::min<std::size_t>(kLongestShown, order.size()); ++rank) {
        std::size_t i = order[rank];
        std::cout << (rank ? "  then step " : "  longest step ") << i + 1 << "\t" << fixed(median(steps[i].wall))
                  << " / " << fixed(median(steps[i].processor)) << " / " << fixed(busy[i]) << "\n";
    }
    std::vector<double> wall, processor;
    for (const auto& step : steps) {
        wall.push_back(median(step.wall));
        processor.push_back(median(step.processor));
    }
    std::cout << "  median step\t" << fixed(median(wall)) << " / " << fixed(median(processor)) << " / "
              << fixed(median(busy)) << "\n"
              << "steps of a frame or more on the main loop: " << over << "; goal: none (every step < " << kFrameMs
              << " ms)" << (over ? "  MISSED" : "  met") << "\n";
    fs::remove_all(root);
    return over ? 1 : 0;
}
