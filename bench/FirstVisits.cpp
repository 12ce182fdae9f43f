// The steps a user takes, timed in the program as a user starts it: each round runs the program
// headless in a new process over a copy of a prepared home, on disk before the program starts
// (bench::freshHome), and follows one script (the launch, the weather page, the information page,
// the notes page, the memo list, today's page and the next day, a new memo saved, then another),
// the host writing each line's processor and wall time with the frame painted after it
// (--step-times). The first 保存 of that script comes after a visit to the information page (资讯),
// which writes its caches into the user database; a second run of each round times the first 保存
// of a launch that visits nothing before it. The launch is timed from exec: this program notes the monotonic clock just
// before it starts the process, the host writes the clock at its first frame. The work the launch
// leaves for after that frame is a step of its own: the main loop's and the worker pool's, which
// the headless host lets end before it takes the next tap. So it holds more than the pause a
// window's main loop makes, where a tap may come while workers still read: the pause a tap may
// meet is the longest single pass of the main loop from the first frame to the first tap, judged
// against its goal.
// Four homes: no memos, a book of 10,000 (see LargeMemoBook.h), a heavy book of 7,272 repeating
// memos and a book of 10,000 memos all ahead of the launch's day. Each home is launched once
// before the rounds, as a user starts the program on any day but the first. The services answer:
// a content server of this program serves the sample content on a free loopback port. The peak
// resident memory of a launch is that of a process of its own that launches and lets three
// seconds pass.
//
//   build/release/bench/bench_FirstVisits [ROUNDS [PROGRAM]]
// ROUNDS: 5 unless given (each step's median is shown); PROGRAM: the program's build beside this
// one unless given (another build of it, to set two side by side).
#include "LargeMemoBook.h"
#include "support/LaunchHomes.h"
#include "support/ProgramStarter.h"
#include "support/SampleServices.h"
#include "support/StepTimes.h"

#include "platform/foundation/Clock.h"
#include "platform/host/HeadlessHost.h"
#include "platform/net/ContentServer.h"
#include "testing/SandboxGuard.h"
#include "userdata/SQLiteDatabase.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using bench::fixed;
using bench::Home;
using bench::loadAverage;
using bench::median;

constexpr const char* kDate = "2026-05-20 10:00:00";

// The homes every launch bench starts the program over, and the book of 10,000 memos again with a
// long text in each: a book of about 100 MB, whose launch is judged against that of the same memos
// without the texts.
const std::vector<Home>& homes()
{
    static const std::vector<Home> list = [] {
        auto all = bench::homes();
        all.push_back({ "10,000 memos, 100 MB", 0, largebook::kOneOff + largebook::kRepeating, largebook::longMemo });
        return all;
    }();
    return list;
}
constexpr std::size_t kSmallBook = 1; // 10,000 memos
constexpr std::size_t kLargeBook = 4;
// How much later than the small book's the large book's first frame may come, first and later launches.
constexpr double kLargeBookLaunch = 50;
// What the script types into a new memo before it taps 保存, and into the next one.
constexpr const char* kSavedText = "午饭";
constexpr const char* kNextText = "晚饭";
constexpr double kPeakMemoryMiB = 64;
constexpr double kFirstSave = 30; // a launch's first 保存 with its repaint
constexpr int kColumn = 24; // a home's figures in the report

// A step a user takes: the script lines it is made of (a launch is two lines of the times, its
// first frame and what it leaves for after it; the longest main-loop pass from that frame to the
// first tap is one more, before the tap's), and the most wall time it may take on an idle machine
// (0: no goal). A step without a name is not shown, only what leads to the next one. A goal may
// hold for one home only.
struct Step {
    std::string name;
    std::vector<std::string> lines;
    double target = 0;
    std::optional<std::size_t> onlyHome {};
};

constexpr std::size_t kHeavyHome = 2;

const std::vector<Step>& steps()
{
    constexpr double kLaunch = 100, kFirstVisit = 30, kLaterVisit = 16, kPause = 16;
    // The weather and information pages open from the main screen's bar: their first visit slides
    // in a page whose pictures and lists the launch or the worker pool made ready.
    constexpr double kBarPageFirstVisit = 20;
    static const std::vector<Step> list {
        { "exec -> first frame", { "launch" }, kLaunch },
        // All the launch leaves for after its first frame, the worker pool's reading included,
        // which a window's main loop does not wait for; then its longest single pass.
        { "after the first frame, all", { std::string(qk::HeadlessHost::afterFirstFrame) } },
        { "", { "advance 3" } },
        { "longest main-loop pass then", { std::string(qk::HeadlessHost::longestPassAfterFirstFrame) }, kPause },
        { "memo list, first visit", { "tap btnruredur", "advance 1" }, kFirstVisit },
        { "notes page, first visit", { "tap OpenTixing", "advance 1" }, kFirstVisit, kHeavyHome },
        { "", { "tap PressBack", "advance 1", "tap buttonPressedBack", "advance 1" } },
        { "memo list, later visit", { "tap btnruredur", "advance 1" }, kLaterVisit },
        { "notes page, later visit", { "tap OpenTixing", "advance 1" }, kLaterVisit },
        { "", { "tap PressBack", "advance 1", "tap buttonPressedBack", "advance 1" } },
        // The weather page slides in over the main screen and leaves by a rightward swipe.
        { "weather page, first visit", { "tap btnhuangli", "advance 1" }, kBarPageFirstVisit },
        { "", { "swipe 10 300 310 300 0.3", "advance 5" } },
        { "weather page, later visit", { "tap btnhuangli", "advance 1" }, kLaterVisit },
        { "", { "swipe 10 300 310 300 0.3", "advance 5" } },
        { "information page, first visit", { "tap btntianqi", "advance 1" }, kBarPageFirstVisit },
        { "", { "tap pressback", "advance 1" } },
        // Today's cell opens its day page; the swipe goes over the date, above the memo rows.
        { "day page of today", { "tap 160 340", "advance 1" }, kFirstVisit },
        { "next-day swipe", { "swipe 300 60 20 60 0.2", "advance 1" }, kLaterVisit },
        { "",
            { "tap PressButtonReturn", "advance 1", "tap AddActrionButton", "advance 1",
                std::string("type ") + kSavedText, "advance 1" } },
        { "first 保存 after 资讯, repaint", { "tap btnDone", "advance 1" }, kFirstVisit },
        // The next memo's 保存: what the first pays more than the next is the launch's to pay.
        { "", { "tap AddActrionButton", "advance 1", std::string("type ") + kNextText, "advance 1" } },
        { "next 保存 with its repaint", { "tap btnDone", "advance 1" }, kFirstVisit },
    };
    return list;
}

std::string s_program = QK_PROGRAM;
std::string s_services; // the content server's address

enum class Heap { Prepared, Plain };

// Runs the program headless over the home, without a shell between, its terminal discarded; its
// step times go to `times` when given. With the plain heap the program leaves malloc's set-up as
// the C library makes it (qk::prepareHeap).
bench::Run runProgram(
    const std::string& home, const std::string& script, const std::string& times, Heap heap = Heap::Prepared)
{
    const std::string report = home + ".run";
    std::vector<std::string> words { s_program, "--headless", "--home", home, "--bundle", largebook::bundlePath(),
        "--date", kDate, "--script", script };
    steptimes::addServices(words, s_services);
    if (!times.empty()) {
        words.push_back("--step-times");
        words.push_back(times);
    }
    return bench::runMeasured(words, report, { "QK_HEAP" },
        heap == Heap::Plain ? std::vector<std::string> { "QK_HEAP=plain" } : std::vector<std::string> {});
}

bool prepare(const Home& home, const std::string& folder)
{
    std::string script = bench::prepareBook(home, folder);
    return !script.empty() && runProgram(folder, script, {}).ok;
}

// The memos of the home holding the text the script saves: one after a round, or its 保存 step
// timed something other than a save.
int savedMemos(const std::string& home)
{
    auto db = SQLiteDatabase::open(home + "/Documents/vazodezad.db", SQLiteDatabase::Access::ReadOnly);
    if (!db)
        return -1;
    auto rows = db->select("select count(*) from bmemo where content=?1", 1, { std::string(kSavedText) });
    return rows && !rows->empty() ? std::atoi(rows->front().front().c_str()) : -1;
}

using steptimes::Figures;

// Launches alone: to the first frame, and the peak resident memory of the process.
struct Launches : Figures {
    std::vector<double> peak;
};

} // namespace

int main(int argc, char** argv)
{
    if (int status = 0; bench::runAsStarter(argc, argv, status))
        return status;
    int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    if (argc > 2)
        s_program = argv[2];
    bench::Stage stage;
    if (!bench::setUp("first-visits", stage))
        return 1;
    s_services = stage.served.server->baseURL();
    const std::string root = stage.root;
    const std::string script = root + "/steps.txt";
    std::size_t expected = 0;
    {
        std::ofstream out(script);
        for (const auto& step : steps())
            for (const auto& line : step.lines) {
                ++expected;
                if (line != qk::HeadlessHost::afterFirstFrame && line != qk::HeadlessHost::longestPassAfterFirstFrame)
                    out << line << "\n";
            }
    }
    const std::string launchScript = root + "/launch.txt";
    std::ofstream(launchScript) << "launch\nadvance 3\n";
    // A launch and its first 保存, no page visited before.
    const std::string saveAloneScript = root + "/save-alone.txt";
    std::ofstream(saveAloneScript) << "launch\nadvance 3\ntap AddActrionButton\nadvance 1\ntype " << kSavedText
                                   << "\nadvance 1\ntap btnDone\nadvance 1\n";
    std::vector<Figures> saveAlone(homes().size());
    std::string loadBefore = loadAverage();
    std::vector<std::vector<Figures>> figures(homes().size(), std::vector<Figures>(steps().size()));
    std::vector<std::vector<double>> roundPeak(homes().size());
    // A launch alone, over each heap: [home][heap]
    std::vector<std::vector<Launches>> alone(homes().size(), std::vector<Launches>(2));
    // A later launch alone over the home the first left: [home]
    std::vector<Launches> later(homes().size());
    for (std::size_t h = 0; h < homes().size(); ++h) {
        std::string prepared = root + "/home" + std::to_string(h);
        std::cerr << "preparing the home with " << homes()[h].name << "\n";
        if (!prepare(homes()[h], prepared)) {
            std::cerr << "cannot prepare the home with " << homes()[h].name << "\n";
            return 1;
        }
        for (int round = 0; round < rounds; ++round) {
            std::string home = root + "/round";
            bench::freshHome(prepared, home);
            for (Heap heap : { Heap::Prepared, Heap::Plain }) {
                std::string file = root + "/launch-times.txt";
                fs::remove(file);
                bench::Run launched = runProgram(home, launchScript, file, heap);
                auto lines = steptimes::read(file);
                if (!launched.ok || lines.empty()) {
                    std::cerr << "a launch over " << homes()[h].name << " failed (see " << home
                              << "/Library/Logs/app.log)\n";
                    return 1;
                }
                auto& launch = alone[h][heap == Heap::Plain];
                launch.wall.push_back(lines.front().end - launched.startedAt);
                launch.processor.push_back(lines.front().processor);
                launch.peak.push_back(launched.peakMiB);
                // A fresh copy of the home is a file the program has not seen: its next launch
                // finds the book as the first left it.
                if (heap == Heap::Prepared) {
                    fs::remove(file);
                    bench::Run again = runProgram(home, launchScript, file, heap);
                    auto againLines = steptimes::read(file);
                    if (!again.ok || againLines.empty()) {
                        std::cerr << "a later launch over " << homes()[h].name << " failed (see " << home
                                  << "/Library/Logs/app.log)\n";
                        return 1;
                    }
                    later[h].wall.push_back(againLines.front().end - again.startedAt);
                    later[h].processor.push_back(againLines.front().processor);
                    later[h].peak.push_back(again.peakMiB);
                }
                bench::freshHome(prepared, home);
            }
            bench::freshHome(prepared, home);
            std::string file = root + "/times.txt";
            fs::remove(file);
            bench::Run ran = runProgram(home, script, file);
            auto lines = steptimes::read(file);
            if (!ran.ok || lines.size() != expected) {
                std::cerr << "round " << round << " over " << homes()[h].name << " stopped after " << lines.size()
                          << " of " << expected << " lines (see " << home << "/Library/Logs/app.log)\n";
                return 1;
            }
            if (int saved = savedMemos(home); saved != 1) {
                std::cerr << "round " << round << " over " << homes()[h].name << " saved " << saved
                          << " memos instead of one (see " << home << "/Library/Logs/app.log)\n";
                return 1;
            }
            roundPeak[h].push_back(ran.peakMiB);
            bench::freshHome(prepared, home);
            fs::remove(file);
            bench::Run saveRun = runProgram(home, saveAloneScript, file);
            auto aloneLines = steptimes::read(file);
            // The 保存 is the line that taps it and the one after: the launch writes lines of its own.
            auto tapped = std::find_if(aloneLines.begin(), aloneLines.end(),
                [](const steptimes::Timed& line) { return line.line == "tap btnDone"; });
            if (!saveRun.ok || tapped == aloneLines.end() || tapped + 1 == aloneLines.end() || savedMemos(home) != 1) {
                std::cerr << "round " << round << " over " << homes()[h].name
                          << ": the launch and its 保存 alone failed "
                          << "(see " << home << "/Library/Logs/app.log)\n";
                return 1;
            }
            auto& save = saveAlone[h];
            save.wall.push_back(tapped[0].wall + tapped[1].wall);
            save.processor.push_back(tapped[0].processor + tapped[1].processor);
            save.busy.push_back(tapped[0].busy + tapped[1].busy);
            std::size_t at = 0;
            for (std::size_t s = 0; s < steps().size(); ++s) {
                double wall = 0, processor = 0, busy = 0;
                for (std::size_t i = 0; i < steps()[s].lines.size(); ++i, ++at) {
                    processor += lines[at].processor;
                    // The launch's wall time runs from just before exec to its first frame, the
                    // main thread busy all along.
                    bool launch = steps()[s].lines[i] == "launch";
                    wall += launch ? lines[at].end - ran.startedAt : lines[at].wall;
                    busy += launch ? lines[at].end - ran.startedAt : lines[at].busy;
                }
                figures[h][s].wall.push_back(wall);
                figures[h][s].processor.push_back(processor);
                figures[h][s].busy.push_back(busy);
            }
        }
    }
    std::cout << "each step's wall / processor time (every thread) / main loop's busy time (the wall time less its\n"
                 "waits for the worker pool and for network answers) in ms, median of "
              << rounds << " rounds, a new process each;\nthe services answer from " << s_services
              << "; load average before: " << loadBefore << ", after: " << loadAverage() << "\n";
    std::cout << std::left << std::setw(32) << "step";
    for (const auto& home : homes())
        std::cout << std::setw(kColumn) << home.name;
    std::cout << "goal (wall, idle machine)\n";
    int missed = 0;
    auto judge = [&](bool met) {
        missed += met ? 0 : 1;
        return met ? "  met" : "  MISSED";
    };
    for (std::size_t s = 0; s < steps().size(); ++s) {
        const Step& step = steps()[s];
        if (step.name.empty())
            continue;
        std::cout << std::setw(32) << step.name;
        bool met = true;
        for (std::size_t h = 0; h < homes().size(); ++h) {
            double wall = median(figures[h][s].wall);
            if (step.target > 0 && (!step.onlyHome || *step.onlyHome == h))
                met = met && wall < step.target;
            std::cout << std::setw(kColumn)
                      << (fixed(wall) + " / " + fixed(median(figures[h][s].processor)) + " / "
                             + fixed(median(figures[h][s].busy)));
        }
        if (step.target > 0)
            std::cout << "< " << step.target << (step.onlyHome ? " (" + homes()[*step.onlyHome].name + ")" : "")
                      << judge(met);
        std::cout << "\n";
    }
    {
        std::cout << std::setw(32) << "first 保存 alone, repaint";
        bool met = true;
        for (std::size_t h = 0; h < homes().size(); ++h) {
            double wall = median(saveAlone[h].wall);
            met = met && wall < kFirstSave;
            std::cout << std::setw(kColumn)
                      << (fixed(wall) + " / " + fixed(median(saveAlone[h].processor)) + " / "
                             + fixed(median(saveAlone[h].busy)));
        }
        std::cout << "< " << kFirstSave << judge(met) << "\n";
    }
    bool memoryMet = true;
    std::cout << std::setw(32) << "peak RSS of a launch, MiB";
    for (std::size_t h = 0; h < homes().size(); ++h) {
        double peak = *std::max_element(alone[h][0].peak.begin(), alone[h][0].peak.end());
        // The 100 MB book holds more than the goal in its memos' texts alone: its figure is shown.
        if (h != kLargeBook)
            memoryMet = memoryMet && peak < kPeakMemoryMiB;
        std::cout << std::setw(kColumn) << fixed(peak);
    }
    std::cout << "< " << kPeakMemoryMiB << " (the largest but 100 MB)" << judge(memoryMet) << "\n";
    for (bool isLater : { false, true }) {
        const auto& small = isLater ? later[kSmallBook] : alone[kSmallBook][0];
        const auto& large = isLater ? later[kLargeBook] : alone[kLargeBook][0];
        double more = median(large.wall) - median(small.wall);
        std::cout << std::setw(32) << (isLater ? "100 MB book, later launch" : "100 MB book, first launch")
                  << std::setw(kColumn) << (fixed(median(large.wall)) + " against " + fixed(median(small.wall)))
                  << "exec -> first frame, < " << kLargeBookLaunch << " later than " << homes()[kSmallBook].name
                  << judge(more < kLargeBookLaunch) << "\n";
    }
    std::cout << std::setw(32) << "peak RSS of a round, MiB";
    for (std::size_t h = 0; h < homes().size(); ++h)
        std::cout << std::setw(kColumn) << fixed(*std::max_element(roundPeak[h].begin(), roundPeak[h].end()));
    std::cout << "\n" << (missed ? std::to_string(missed) + " goals MISSED" : std::string("every goal met")) << "\n";
    // What the heap's set-up buys and costs: launches alone, with it and with the C library's heap.
    std::cout << "\nlaunches alone (launch, 3 s), qk::prepareHeap() against the plain heap (QK_HEAP=plain):\n";
    for (int plain = 0; plain < 2; ++plain) {
        std::string heap = plain ? "plain" : "prepared";
        std::cout << std::setw(32) << ("exec -> first frame, " + heap);
        for (std::size_t h = 0; h < homes().size(); ++h)
            std::cout << std::setw(kColumn)
                      << (fixed(median(alone[h][plain].wall)) + " / " + fixed(median(alone[h][plain].processor)));
        std::cout << "\n" << std::setw(32) << ("peak RSS MiB, " + heap);
        for (std::size_t h = 0; h < homes().size(); ++h)
            std::cout << std::setw(kColumn) << fixed(median(alone[h][plain].peak));
        std::cout << "\n";
    }
    fs::remove_all(root);
    return missed ? 1 : 0;
}
