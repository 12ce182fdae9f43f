#pragma once

// What the benches that start the program share: the homes they start it over, and the figures of
// their reports.
#include "../LargeMemoBook.h"
#include "testing/SandboxGuard.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace bench {

// The home of each book, set up once: the user database with the book in place (made in a
// sandbox of the bench, then copied), then one launch of the program over it.
struct Home {
    std::string name;
    int first = 0; // of the book's numbering (LargeMemoBook.h)
    int count = 0;
    MemoInput (*memo)(int) = largebook::memo; // what each of the book's numbers is
};

inline const std::vector<Home>& homes()
{
    static const std::vector<Home> list {
        { "no memos", 0, 0 },
        { "10,000 memos", 0, largebook::kOneOff + largebook::kRepeating },
        { "7,272 repeating", largebook::kOneOff, 7272 },
        // Every memo ahead of the launch's day: the lists of what comes next meet them all.
        { "10,000 future memos", 0, 10000, largebook::futureMemo },
    };
    return list;
}

// Puts the home's book in `folder` (the user database made in a sandbox of the bench, then copied)
// and writes beside it the script of the launch the bench runs over it once before its rounds;
// the script's path, empty when the book could not be made.
inline std::string prepareBook(const Home& home, const std::string& folder)
{
    std::filesystem::create_directories(folder);
    if (home.count > 0) {
        qk::SandboxGuard sandbox { qk::SandboxGuard::Options { largebook::bundlePath() } };
        if (!largebook::fill(home.first, home.count, home.memo))
            return {};
        std::filesystem::copy(sandbox.home(), folder,
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }
    std::string script = folder + ".first-launch";
    std::ofstream(script) << "launch\nadvance 10\n";
    return script;
}

// Puts a fresh copy of the prepared home at `home` for a round, and lets the disk take what that
// did before the program starts. The disk is mounted with online discard: the blocks the last
// round's home freed are trimmed at the next journal commit, which the program's first sync would
// otherwise wait for, as would the copy's own metadata, a few milliseconds that no user's launch
// meets.
inline void freshHome(const std::string& prepared, const std::string& home)
{
    std::filesystem::remove_all(home);
    std::filesystem::copy(prepared, home, std::filesystem::copy_options::recursive);
    ::sync();
}

inline std::string loadAverage()
{
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

inline double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

inline std::string fixed(double value)
{
    std::ostringstream out;
    out << std::fixed << std::setprecision(1) << value;
    return out.str();
}

} // namespace bench
