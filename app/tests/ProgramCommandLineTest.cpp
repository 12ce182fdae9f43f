// The program as a command: --help, and one-line errors with exit status 2 for what it cannot use.
#include "testing/SandboxGuard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string shellQuoted(const std::string& text)
{
    std::string result = "'";
    for (char c : text)
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

std::string readAll(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

ProgramRun runProgram(const std::string& folder, const std::string& arguments)
{
    std::string out = folder + "/out.txt";
    std::string err = folder + "/err.txt";
    std::string command
        = shellQuoted(QK_PROGRAM) + " " + arguments + " >" + shellQuoted(out) + " 2>" + shellQuoted(err) + " </dev/null";
    int raw = std::system(command.c_str());
    ProgramRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = readAll(out);
    run.err = readAll(err);
    return run;
}

} // namespace

TEST(ProgramCommandLine, HelpListsTheOptionsAndBadWordsAreNamedInOneLine)
{
    qk::SandboxGuard sandbox;
    const std::string folder = sandbox.home();
    ProgramRun help = runProgram(folder, "--help");
    EXPECT_EQ(help.status, 0) << help.err;
    for (const char* option : { "--device", "--date", "--time-zone", "--home", "--script", "--verbose", "--content-url",
             "--weather-url", "--store-url", "Screenshots" })
        EXPECT_NE(help.out.find(option), std::string::npos) << option << " missing from\n" << help.out;

    struct Bad {
        std::string arguments;
        std::string named;
    };
    const Bad cases[] {
        { "--colour red", "--colour" },
        { "--time-zone Mars/Olympus_Mons", "Mars/Olympus_Mons" },
        { "--time-zone Asia", "Asia" }, // a folder of zones, not a zone
        { "--device 640x960", "640x960" },
        { "--home", "--home" },
        { "--script " + shellQuoted(folder + "/no-such-script.txt"), "no-such-script.txt" },
    };
    for (const auto& c : cases) {
        ProgramRun run = runProgram(folder, "--home " + shellQuoted(folder + "/home") + " " + c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments << ": " << run.err;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "not one line: " << run.err;
        EXPECT_EQ(run.out, "") << c.arguments;
    }
}
