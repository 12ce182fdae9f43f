// The steps a user takes, timed in the program as a user starts it: each round runs the program
// headless in a new process over a copy of a prepared home and follows one script (the launch, the
// weather page, the notes page, the memo list, a busy day's page and the next day, a new memo
// saved), the host writing each line's processor time with the frame painted after it
// (--step-times). Three homes: no memos, a book of 10,000 (see LargeMemoBook.h) and a heavy book
// of 7,272 repeating memos. Each home is launched once before the rounds, as a user starts the
// program on any day but the first. The services point at a closed port: no answer comes.
//
//   build/release/bench/bench_FirstVisits [ROUNDS [PROGRAM]]
// ROUNDS: 5 unless given (each step's median is shown); PROGRAM: the program's build beside this
// one unless given (another build of it, to set two side by side).
#include "LargeMemoBook.h"

#include "testing/SandboxGuard.h"
#include "userdata/SQLiteDatabase.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kDate = "2026-05-20 10:00:00";
// What the script types into a new memo before it taps 保存.
constexpr const char* kSavedText = "午饭";

// A step a user takes: the script lines it is made of, and the most processor time it may take
// (0: not a step of the report, only what leads to the next one).
struct Step {
    std::string name;
    std::vector<std::string> lines;
    double target = 0;
};

const std::vector<Step>& steps()
{
    constexpr double kLaunch = 100, kFirstVisit = 30, kLaterVisit = 16;
    static const std::vector<Step> list {
        { "launch to first frame", { "launch" }, kLaunch },
        { "", { "advance 3" } },
        { "memo list, first visit", { "tap btnruredur", "advance 1" }, kFirstVisit },
        { "notes page, first visit", { "tap OpenTixing", "advance 1" }, kFirstVisit },
        { "", { "tap PressBack", "advance 1", "tap buttonPressedBack", "advance 1" } },
        { "memo list, later visit", { "tap btnruredur", "advance 1" }, kLaterVisit },
        { "notes page, later visit", { "tap OpenTixing", "advance 1" }, kLaterVisit },
        { "", { "tap PressBack", "advance 1", "tap buttonPressedBack", "advance 1" } },
        // The weather page slides in over the main screen and leaves by a rightward swipe; its
        // notice that no network answers stays a few seconds over the top of the screen.
        { "weather page, first visit", { "tap btnhuangli", "advance 1" }, kFirstVisit },
        { "", { "swipe 10 300 310 300 0.3", "advance 5" } },
        { "weather page, later visit", { "tap btnhuangli", "advance 1" }, kLaterVisit },
        { "", { "swipe 10 300 310 300 0.3", "advance 5" } },
        // Today's cell opens its day page; the swipe goes over the date, above the memo rows.
        { "day page of a busy day", { "tap 160 340", "advance 1" }, kFirstVisit },
        { "next-day swipe", { "swipe 300 60 20 60 0.2", "advance 1" }, kLaterVisit },
        { "",
            { "tap PressButtonReturn", "advance 1", "tap AddActrionButton", "advance 1",
                std::string("type ") + kSavedText, "advance 1" } },
        { "tap 保存 with its repaint", { "tap btnDone", "advance 1" }, kFirstVisit },
    };
    return list;
}

// The home of each book, set up once: the user database with the book in place (made in a
// sandbox of this process, then copied), then one launch of the program over it.
struct Home {
    std::string name;
    int first = 0; // of the book's numbering (LargeMemoBook.h)
    int count = 0;
};

const std::vector<Home>& homes()
{
    static const std::vector<Home> list {
        { "no memos", 0, 0 },
        { "10,000 memos", 0, largebook::kOneOff + largebook::kRepeating },
        { "7,272 repeating", largebook::kOneOff, 7272 },
    };
    return list;
}

std::string shellQuoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string s_program = QK_PROGRAM;

// Runs the program headless over the home; its step times go to `times` when given.
bool runProgram(const std::string& home, const std::string& script, const std::string& times)
{
    std::string command = shellQuoted(s_program) + " --headless --home " + shellQuoted(home) + " --bundle "
        + shellQuoted(largebook::bundlePath()) + " --date " + shellQuoted(kDate) + " --script " + shellQuoted(script);
    for (const char* service : { "content", "weather", "warning", "news", "partners", "store" })
        command += std::string(" --") + service + "-url http://127.0.0.1:9";
    if (!times.empty())
        command += " --step-times " + shellQuoted(times);
    command += " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

bool prepare(const Home& home, const std::string& folder)
{
    fs::create_directories(folder);
    if (home.count > 0) {
        qk::SandboxGuard sandbox { qk::SandboxGuard::Options { largebook::bundlePath() } };
        if (!largebook::fill(home.first, home.count))
            return false;
        fs::copy(sandbox.home(), folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    std::string script = folder + ".first-launch";
    std::ofstream(script) << "launch\nadvance 10\n";
    return runProgram(folder, script, {});
}

// The processor time of each script line of one round, in order.
std::vector<double> readTimes(const std::string& path)
{
    std::vector<double> times;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        times.push_back(std::atof(line.c_str()));
    return times;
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

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    if (argc > 2)
        s_program = argv[2];
    char pattern[] = "/tmp/qk-first-visits-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::cerr << "cannot make a folder in /tmp\n";
        return 1;
    }
    const std::string root = pattern;
    const std::string script = root + "/steps.txt";
    {
        std::ofstream out(script);
        for (const auto& step : steps())
            for (const auto& line : step.lines)
                out << line << "\n";
    }
    // times[home][step] over the rounds
    std::vector<std::vector<std::vector<double>>> times(
        homes().size(), std::vector<std::vector<double>>(steps().size()));
    for (std::size_t h = 0; h < homes().size(); ++h) {
        std::string prepared = root + "/home" + std::to_string(h);
        std::cerr << "preparing the home with " << homes()[h].name << "\n";
        if (!prepare(homes()[h], prepared)) {
            std::cerr << "cannot prepare the home with " << homes()[h].name << "\n";
            return 1;
        }
        for (int round = 0; round < rounds; ++round) {
            std::string home = root + "/round";
            fs::remove_all(home);
            fs::copy(prepared, home, fs::copy_options::recursive);
            std::string file = root + "/times.txt";
            fs::remove(file);
            bool ran = runProgram(home, script, file);
            auto lines = readTimes(file);
            std::size_t expected = 0;
            for (const auto& step : steps())
                expected += step.lines.size();
            if (!ran || lines.size() != expected) {
                std::cerr << "round " << round << " over " << homes()[h].name << " stopped after " << lines.size()
                          << " of " << expected << " lines (see " << home << "/Library/Logs/app.log)\n";
                return 1;
            }
            if (int saved = savedMemos(home); saved != 1) {
                std::cerr << "round " << round << " over " << homes()[h].name << " saved " << saved
                          << " memos instead of one (see " << home << "/Library/Logs/app.log)\n";
                return 1;
            }
            std::size_t at = 0;
            for (std::size_t s = 0; s < steps().size(); ++s) {
                double sum = 0;
                for (std::size_t i = 0; i < steps()[s].lines.size(); ++i)
                    sum += lines[at++];
                times[h][s].push_back(sum);
            }
        }
    }
    std::cout << "processor time of each step in ms, median of " << rounds << " rounds, a new process each\n";
    std::cout << std::left << std::setw(30) << "step";
    for (const auto& home : homes())
        std::cout << std::setw(18) << home.name;
    std::cout << "target\n";
    int missed = 0;
    for (std::size_t s = 0; s < steps().size(); ++s) {
        const Step& step = steps()[s];
        if (step.target == 0)
            continue;
        std::cout << std::setw(30) << step.name;
        bool met = true;
        for (std::size_t h = 0; h < homes().size(); ++h) {
            double m = median(times[h][s]);
            met = met && m < step.target;
            std::ostringstream cell;
            cell << std::fixed << std::setprecision(1) << m;
            std::cout << std::setw(18) << cell.str();
        }
        std::cout << "< " << step.target << (met ? "  met" : "  MISSED") << "\n";
        missed += met ? 0 : 1;
    }
    fs::remove_all(root);
    return missed ? 1 : 0;
}
