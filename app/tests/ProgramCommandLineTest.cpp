// The program as a command: --help, one-line errors with exit status 2 for what it cannot use, a
// quiet terminal, and headless runs that give the same pictures every time.
#include "platform/foundation/PropertyList.h"
#include "testing/ChildServices.h"
#include "testing/LocalContentServer.h"
#include "testing/SandboxGuard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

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
    // Run in `folder`, where a script's screenshots without a folder land. The program's own leaks
    // at exit are not what these tests look at.
    std::string command = "cd " + shellQuoted(folder) + " && ASAN_OPTIONS=detect_leaks=0 " + qk::childServices()
        + shellQuoted(QK_PROGRAM) + " " + arguments + " >" + shellQuoted(out) + " 2>" + shellQuoted(err)
        + " </dev/null";
    int raw = std::system(command.c_str());
    ProgramRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = readAll(out);
    run.err = readAll(err);
    return run;
}

// The first column of the first row of the query on the database file; empty when there is none.
std::string firstValue(const std::string& path, const char* sql)
{
    std::string value;
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
        if (auto text = sqlite3_column_text(statement, 0))
            value = reinterpret_cast<const char*>(text);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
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
        { "--content-url", "--content-url" },
        { "--content-url notaurl", "notaurl" },
        { "--weather-url=notaurl", "--weather-url" },
        { "--script " + shellQuoted(folder + "/no-such-script.txt"), "no-such-script.txt" },
        // Days that never were, and days the month grid cannot show.
        { "--date 2026-02-30", "2026-02-30" },
        { "--date '2025-04-31 10:00:00'", "2025-04-31" },
        { "--date 1800-01-01", "1800-01-01" },
        { "--date 2100-01-01", "2100-01-01" },
    };
    for (const auto& c : cases) {
        ProgramRun run = runProgram(folder, "--home " + shellQuoted(folder + "/home") + " " + c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments << ": " << run.err;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "not one line: " << run.err;
        EXPECT_EQ(run.out, "") << c.arguments;
    }
}

TEST(ProgramCommandLine, SameScriptGivesTheSamePicturesEveryRunAndTheTerminalStaysQuiet)
{
    qk::SandboxGuard sandbox;
    const std::string folder = sandbox.home();
    qk::testing::LocalContentServer server(std::string(std::getenv("QK_SOURCE_DIR")) + "/resources/sample-content");
    std::string services;
    for (const auto& [name, path] : std::initializer_list<std::pair<const char*, const char*>> { { "content", "" },
             { "weather", "/outside/weather" }, { "warning", "/outside/warning" }, { "news", "/outside/news" },
             { "partners", "/outside/partners" }, { "store", "/outside/store" } })
        services += std::string(" --") + name + "-url=" + shellQuoted(server.baseURL() + path);

    // The launch asks the content server for the remote switches that show the gift icon, and
    // the screenshots come right after the launch and after clock moves.
    const std::vector<std::string> pictures { "launch.png", "later.png", "tapped.png", "back.png" };
    std::ofstream(folder + "/script.txt") << "launch\n"
                                             "screenshot launch.png\n"
                                             "advance 2.5\n"
                                             "screenshot later.png\n"
                                             "tap 230 420\n"
                                             "advance 0.5\n"
                                             "screenshot tapped.png\n"
                                             "background\n"
                                             "advance 60\n"
                                             "foreground\n"
                                             "screenshot back.png\n";
    std::vector<std::string> first;
    for (int run = 1; run <= 5; ++run) {
        const std::string runFolder = folder + "/run" + std::to_string(run);
        std::filesystem::create_directories(runFolder);
        ProgramRun result = runProgram(runFolder,
            "--home " + shellQuoted(runFolder + "/home") + " --date '2024-06-08 10:00:00' --headless" + services
                + " --script " + shellQuoted(folder + "/script.txt"));
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        // Only warnings and errors reach the terminal; the log file has every line.
        std::istringstream logLines(readAll(runFolder + "/home/Library/Logs/app.log"));
        int logged = 0;
        for (std::string line; std::getline(logLines, line); ++logged)
            EXPECT_TRUE(result.err.find(line + "\n") == std::string::npos
                || result.err.find("warning: " + line) != std::string::npos
                || result.err.find("error: " + line) != std::string::npos)
                << line << " is on the terminal";
        EXPECT_GT(logged, 10);
        std::vector<std::string> bytes;
        for (const auto& picture : pictures) {
            bytes.push_back(readAll(runFolder + "/" + picture));
            EXPECT_FALSE(bytes.back().empty()) << picture << "\n" << result.out << result.err;
        }
        if (run == 1)
            first = bytes;
        for (std::size_t i = 0; i < pictures.size(); ++i)
            EXPECT_TRUE(bytes[i] == first[i]) << pictures[i] << " differs in run " << run;
    }
}

TEST(ProgramCommandLine, AScriptFromLaunchSearchesTheWeddingDaysOfDecember)
{
    // A day of the grid, the day's activity panel, the almanac page's 择吉, then the first
    // activity (婚嫁) and its first item (嫁娶): the grid comes back with the days marked.
    qk::SandboxGuard sandbox;
    const std::string folder = sandbox.home();
    qk::testing::LocalContentServer server(std::string(std::getenv("QK_SOURCE_DIR")) + "/resources/sample-content");
    std::ofstream(folder + "/search.txt") << "launch\n"
                                             "advance 1\n"
                                             "tap 114 210\n"
                                             "advance 1\n"
                                             "tap yiJiShowView\n"
                                             "advance 1\n"
                                             "tap zeJiButton\n"
                                             "advance 1\n"
                                             "tap 160 84\n"
                                             "advance 1\n"
                                             "tap 160 84\n"
                                             "advance 2\n"
                                             "screenshot searched.png\n"
                                             "dump searched.txt\n";
    ProgramRun result = runProgram(folder,
        "--home " + shellQuoted(folder + "/home") + " --device 320x568 --date '2026-12-03 09:00:00' --headless"
            + " --content-url=" + shellQuoted(server.baseURL()) + " --script " + shellQuoted(folder + "/search.txt"));
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_FALSE(readAll(folder + "/searched.png").empty());
    std::string tree = readAll(folder + "/searched.txt");
    EXPECT_NE(tree.find("month=2026-12 search=\"宜: 嫁娶\" marked=4,17,21,24"), std::string::npos) << tree;
    EXPECT_EQ(tree.find("QKSelectDate"), std::string::npos) << tree;
}

TEST(ProgramCommandLine, AHomeThatCannotBeUsedIsNamedInOneLine)
{
    qk::SandboxGuard sandbox;
    const std::string folder = sandbox.home();
    std::ofstream(folder + "/plain-file") << "not a folder";
    std::filesystem::create_directories(folder + "/locked");
    std::filesystem::permissions(
        folder + "/locked", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    struct Bad {
        std::string home;
        bool needsPermissions; // root writes into a folder without write permission
    };
    const Bad cases[] {
        { folder + "/plain-file", false },
        { folder + "/plain-file/home", false },
        { folder + "/locked", true },
        { folder + "/locked/home", true },
    };
    for (const auto& c : cases) {
        if (c.needsPermissions && ::geteuid() == 0)
            continue;
        ProgramRun run = runProgram(folder, "--headless --home " + shellQuoted(c.home));
        EXPECT_EQ(run.status, 2) << c.home << ": " << run.err;
        EXPECT_NE(run.err.find(c.home), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "not one line: " << run.err;
    }
    std::filesystem::permissions(folder + "/locked", std::filesystem::perms::owner_all);
}

// A new user's very first memo, saved a second after the launch, lands; the same home then starts
// without a word on the terminal.
TEST(ProgramCommandLine, TheFirstMemoOfANewHomeIsSavedAndTheRelaunchIsQuiet)
{
    qk::SandboxGuard sandbox;
    const std::string folder = sandbox.home();
    std::ofstream(folder + "/memo.txt") << "launch\n"
                                           "advance 1\n"
                                           "tap AddActrionButton\n"
                                           "advance 1\n"
                                           "tap textFieldTitle\n"
                                           "type 第一条备忘\n"
                                           "tap btnDone\n"
                                           "advance 1\n";
    std::ofstream(folder + "/later.txt") << "launch\n"
                                            "advance 30\n";
    const std::string home = " --headless --date '2026-03-10 10:00:00' --home " + shellQuoted(folder + "/home");
    ProgramRun first = runProgram(folder, home + " --script " + shellQuoted(folder + "/memo.txt"));
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.err, "");

    EXPECT_EQ(firstValue(folder + "/home/Documents/vazodezad.db", "select title from bmemo where memo_type < 2"),
        "第一条备忘");

    // What a run killed in the middle of a write leaves is gone after the next launch.
    const std::string leftover = folder + "/home/Library/Preferences/.QKSettings.plist.x1Y2z3.writing";
    std::ofstream(leftover) << "half";
    for (int launch = 2; launch <= 3; ++launch) {
        ProgramRun again = runProgram(folder, home + " --script " + shellQuoted(folder + "/later.txt"));
        EXPECT_EQ(again.status, 0);
        EXPECT_EQ(again.err, "") << "launch " << launch;
    }
    EXPECT_FALSE(std::filesystem::exists(leftover));
}

// A home whose user database another program holds when the program starts: the notice tells the
// user, the log file keeps the lines, and the terminal hears nothing.
TEST(ProgramCommandLine, ADatabaseHeldByAnotherProgramLeavesTheTerminalQuiet)
{
    qk::SandboxGuard sandbox;
    const std::string folder = sandbox.home();
    qk::testing::LocalContentServer server(std::string(std::getenv("QK_SOURCE_DIR")) + "/resources/sample-content");
    std::ofstream(folder + "/run.txt") << "launch\n"
                                          "advance 10\n"
                                          "screenshot run.png\n";
    const std::string home = " --headless --date '2026-05-01 10:00:00' --content-url=" + shellQuoted(server.baseURL())
        + " --home " + shellQuoted(folder + "/home") + " --script " + shellQuoted(folder + "/run.txt");
    ProgramRun first = runProgram(folder, home);
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(first.err, "");

    sqlite3* other = nullptr;
    ASSERT_EQ(
        sqlite3_open_v2((folder + "/home/Documents/vazodezad.db").c_str(), &other, SQLITE_OPEN_READWRITE, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);
    ProgramRun held = runProgram(folder, home);
    sqlite3_exec(other, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(held.status, 0);
    EXPECT_EQ(held.err, "");
    EXPECT_NE(readAll(folder + "/home/Library/Logs/app.log").find("用户数据库被占用"), std::string::npos);
}

// A first launch stopped a second in loses none of the one-time upgrades: the next launch runs
// them, and every built-in festival row is there.
TEST(ProgramCommandLine, AFirstLaunchStoppedEarlyLosesNoUpgrade)
{
    qk::SandboxGuard sandbox;
    const std::string folder = sandbox.home();
    std::ofstream(folder + "/short.txt") << "launch\nadvance 1\n";
    std::ofstream(folder + "/long.txt") << "launch\nadvance 10\n";
    const std::string home = " --headless --date '2026-03-10 10:00:00' --home " + shellQuoted(folder + "/home");
    ASSERT_EQ(runProgram(folder, home + " --script " + shellQuoted(folder + "/short.txt")).status, 0);
    ASSERT_EQ(runProgram(folder, home + " --script " + shellQuoted(folder + "/long.txt")).status, 0);

    EXPECT_EQ(
        firstValue(folder + "/home/Documents/vazodezad.db", "select count(*) from bmemo where memo_type = 5"), "3412");
}

namespace {

// The program's answer to a script line by line on its standard input, so that a test can act
// between the lines: the text of `file` once the program has written it whole.
std::string awaitFile(const std::string& path)
{
    std::string last;
    for (int poll = 0; poll < 600; ++poll) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::string now = readAll(path);
        if (!now.empty() && now == last)
            return now;
        last = now;
    }
    return last;
}

// What curl gets from `url`: the body, or "" when nothing answered.
std::string curlBody(const std::string& url)
{
    std::string command = "curl -s --max-time 20 " + shellQuoted(url);
    std::string body;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    char buffer[4096];
    std::size_t got = 0;
    while (pipe && (got = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0)
        body.append(buffer, got);
    return body;
}

} // namespace

TEST(ProgramCommandLine, AScriptFromLaunchOpensBothWiFiPagesAndABrowserReachesThem)
{
    // 设置, the tools page's settings button, the backup row of the list, then Wi-Fi backup (and
    // later Wi-Fi restore) on the backup page; the device file puts the Wi-Fi on loopback.
    qk::SandboxGuard sandbox;
    const std::string folder = sandbox.home();
    const std::string home = folder + "/home";
    std::filesystem::create_directories(home + "/Device");
    std::ofstream(home + "/Device/interfaces.txt") << "en0 = 127.0.0.1\n";
    qk::testing::LocalContentServer server(std::string(std::getenv("QK_SOURCE_DIR")) + "/resources/sample-content");
    std::string command = "cd " + shellQuoted(folder) + " && ASAN_OPTIONS=detect_leaks=0 " + qk::childServices()
        + shellQuoted(QK_PROGRAM) + " --home " + shellQuoted(home)
        + " --device 320x568 --date '2026-05-23 10:00:00' --headless --content-url=" + shellQuoted(server.baseURL())
        + " --script - >out.txt 2>err.txt";
    FILE* program = ::popen(command.c_str(), "w");
    ASSERT_NE(program, nullptr);
    auto say = [&](const std::string& lines) {
        std::fputs(lines.c_str(), program);
        std::fflush(program);
    };
    auto shownAddress = [&](const std::string& dumpFile) {
        std::string tree = awaitFile(folder + "/" + dumpFile);
        auto at = tree.find("http://127.0.0.1:");
        if (at == std::string::npos)
            return std::string();
        auto end = tree.find_first_not_of("0123456789", at + 17);
        return tree.substr(at, end - at);
    };

    say("launch\nadvance 1\ntap btnshezhi\nadvance 1\ntap settingBtn\nadvance 1\ntap row.QKSETTINGS_WIFIBACKUP\n"
        "advance 1\ntap backup.0\nadvance 1\ndump backup.txt\n");
    std::string backup = shownAddress("backup.txt");
    ASSERT_FALSE(backup.empty()) << readAll(folder + "/out.txt") << readAll(folder + "/backup.txt");
    EXPECT_NE(curlBody(backup + "/").find("还没有备份文件"), std::string::npos);
    say("tap btnProcess\nadvance 1\ndump pressed.txt\n");
    awaitFile(folder + "/pressed.txt");
    EXPECT_NE(curlBody(backup + "/").find("<a href=\"quillfen_data.zip\">"), std::string::npos);

    say("tap PressBack\nadvance 1\ntap backup.2\nadvance 1\ndump restore.txt\n");
    std::string restore = shownAddress("restore.txt");
    ASSERT_FALSE(restore.empty()) << readAll(folder + "/restore.txt");
    EXPECT_NE(curlBody(restore + "/").find("<input type=\"file\" name=\"file\" id=\"file\" />"), std::string::npos);
    say("tap PressBack\nadvance 1\n");
    int raw = ::pclose(program);
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0)
        << readAll(folder + "/out.txt") << readAll(folder + "/err.txt");
    // The server went with the page.
    EXPECT_EQ(curlBody(restore + "/"), "");
}

TEST(ProgramCommandLine, AScriptFromLaunchChangesTheLookOnTheAppearancePages)
{
    // 设置, entry 118, the opaque style, the pane row, 高透, back to the main screen; then the
    // transparent style and back again.
    qk::SandboxGuard sandbox;
    const std::string folder = sandbox.home();
    qk::testing::LocalContentServer server(std::string(std::getenv("QK_SOURCE_DIR")) + "/resources/sample-content");
    std::ofstream(folder + "/look.txt") << "launch\nadvance 1\nscreenshot before.png\n"
                                           "tap btnshezhi\nadvance 1\ntap entry118\nadvance 1\n"
                                           "tap style.0\nadvance 1\ntap list.pane\nadvance 1\ntap level.3\nadvance 1\n"
                                           "tap PressBack\nadvance 1\ntap pressActionFroBack\nadvance 1\n"
                                           "tap pressBack\nadvance 1\nscreenshot orchid.png\ndump orchid.txt\n"
                                           "tap btnshezhi\nadvance 1\ntap entry118\nadvance 1\ntap style.1\nadvance 1\n"
                                           "tap pressActionFroBack\nadvance 1\ntap pressBack\nadvance 1\n"
                                           "screenshot green.png\ndump green.txt\n";
    ProgramRun result = runProgram(folder,
        "--home " + shellQuoted(folder + "/home") + " --device 320x568 --date '2026-05-23 10:00:00' --headless"
            + " --content-url=" + shellQuoted(server.baseURL()) + " --script " + shellQuoted(folder + "/look.txt"));
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    for (const char* picture : { "before.png", "orchid.png", "green.png" })
        EXPECT_FALSE(readAll(folder + "/" + picture).empty()) << picture;
    EXPECT_NE(readAll(folder + "/before.png"), readAll(folder + "/orchid.png"));
    std::string orchid = readAll(folder + "/orchid.txt");
    std::string green = readAll(folder + "/green.txt");
    auto middle = [](const std::string& tree) {
        auto at = tree.find("viewMiddle");
        return at == std::string::npos ? std::string() : tree.substr(at, tree.find('\n', at) - at);
    };
    EXPECT_NE(middle(orchid).find("bg=#ffffff/0.5"), std::string::npos) << orchid;
    // Fully see-through: the pane draws no background at all.
    EXPECT_NE(middle(green), "") << green;
    EXPECT_EQ(middle(green).find("bg="), std::string::npos) << middle(green);
}

TEST(ProgramCommandLine, AScriptFromLaunchPicksABackgroundTheMainScreenThenShows)
{
    // 设置, entry 118, the opaque style, the backgrounds row, the built-in picture, then back to
    // the main screen; the sample server's list offers the pictures after it.
    qk::SandboxGuard sandbox;
    const std::string folder = sandbox.home();
    qk::testing::LocalContentServer server(std::string(std::getenv("QK_SOURCE_DIR")) + "/resources/sample-content");
    std::ofstream(folder + "/pick.txt") << "launch\nadvance 1\ntap btnshezhi\nadvance 1\ntap entry118\nadvance 1\n"
                                           "tap style.1\nadvance 1\ntap list.backgrounds\nadvance 1\n"
                                           "screenshot list.png\ndump list.txt\ntap theme.0\nadvance 1\n"
                                           "tap PressBack\nadvance 1\ntap pressActionFroBack\nadvance 1\n"
                                           "tap pressBack\nadvance 1\nscreenshot main.png\n";
    ProgramRun result = runProgram(folder,
        "--home " + shellQuoted(folder + "/home") + " --device 414x736 --date '2026-05-23 10:00:00' --headless"
            + " --content-url=" + shellQuoted(server.baseURL()) + " --script " + shellQuoted(folder + "/pick.txt"));
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    std::string tree = readAll(folder + "/list.txt");
    // The built-in picture first, then the sample list's three "heavy" pictures.
    for (const char* item : { "theme.0", "theme.1", "theme.2", "theme.3" })
        EXPECT_NE(tree.find(item), std::string::npos) << item;
    EXPECT_FALSE(readAll(folder + "/main.png").empty());
    std::string settings = readAll(folder + "/home/Documents/QKSettings.plist");
    EXPECT_NE(settings.find("梦幻绿.jpg"), std::string::npos);
}

namespace {

// From launch to the traditional script, chosen on the settings page.
constexpr const char* kChooseTraditional
    = "launch\nadvance 3\ntap btnshezhi\nadvance 2\ntap settingBtn\nadvance 1\nwheel 160 400 20\nadvance 1\n"
      "tap row.QKSettings_ZT\nadvance 1\ntap option.1\nadvance 1\ntap barButtonItemOK\nadvance 1\n";

// What the widget reads of the application's settings: its keys in the app group's defaults.
std::string widgetKey(const std::string& home, const char* key)
{
    const std::string group = "group.quillfen.QKCanlendarRurEdurExtension";
    return qk::Plist::readFile(home + "/Shared/AppGroup/" + group + "/Library/Preferences/" + group + ".plist")
        .get(key)
        .string();
}

// The local notifications the run left scheduled; -1 when it left no store.
int pendingNotifications(const std::string& home)
{
    const std::string path = home + "/Library/LocalNotifications.plist";
    if (!std::filesystem::exists(path))
        return -1;
    return int(qk::Plist::readFile(path).size());
}

// The script of the program's words, as the settings page would store it.
void chooseScript(const std::string& home, int script)
{
    std::string path = home + "/Documents/QKSettings.plist";
    qk::Plist settings = qk::Plist::readFile(path);
    ASSERT_EQ(settings.type(), qk::Plist::Type::Dictionary) << path;
    settings.set("QKSettings_ZT", script);
    ASSERT_TRUE(settings.writeFile(path, qk::Plist::Atomically::Yes));
}

} // namespace

// A headless run's end hands the widget what a window's close hands it, and schedules the
// reminders and festival notices, whether its script ran to the end, stopped at a bad line or was
// ended by SIGTERM or SIGHUP: the script chosen in the run is the widget's script.
TEST(ProgramCommandLine, AHeadlessRunsEndHandsTheWidgetItsKeys)
{
    qk::SandboxGuard sandbox;
    const std::string folder = sandbox.home(), home = folder + "/home";
    std::ofstream(folder + "/traditional.txt") << kChooseTraditional;
    std::ofstream(folder + "/stopped.txt") << "launch\nadvance 3\ntap nowhere\n";
    const std::string options = " --headless --date '2026-03-10 10:00:00' --home " + shellQuoted(home);
    ProgramRun chosen = runProgram(folder, options + " --script " + shellQuoted(folder + "/traditional.txt"));
    ASSERT_EQ(chosen.status, 0) << chosen.out << chosen.err;
    EXPECT_EQ(widgetKey(home, "JTTYPE"), "1");
    // The festival notices of the month ahead at least.
    const int scheduled = pendingNotifications(home);
    EXPECT_GT(scheduled, 0);

    chooseScript(home, 0);
    std::filesystem::remove(home + "/Library/LocalNotifications.plist");
    ProgramRun stopped = runProgram(folder, options + " --script " + shellQuoted(folder + "/stopped.txt"));
    EXPECT_EQ(stopped.status, 1) << stopped.out;
    EXPECT_EQ(widgetKey(home, "JTTYPE"), "0");
    EXPECT_EQ(pendingNotifications(home), scheduled);

    // A signal while the run waits for its script's next line (from a FIFO, as from a terminal):
    // it ends there, through the background, with status 0 as a window does. SIGTERM used to end
    // it on the spot, and the widget kept the script of the run before; SIGHUP (a terminal closed)
    // still did.
    for (const char* signal : { "TERM", "HUP" }) {
        SCOPED_TRACE(signal);
        chooseScript(home, 0);
        std::filesystem::remove(home + "/Library/LocalNotifications.plist");
        std::ofstream(folder + "/signalled.sh")
            << "rm -f script.fifo shown.txt && mkfifo script.fifo || exit 90\n"
            << shellQuoted(QK_PROGRAM) << options << " --script script.fifo > signalled.txt 2>&1 &\n"
            << "pid=$!\n"
            << "exec 3> script.fifo\n"
            << "cat traditional.txt >&3\n"
            << "echo 'dump shown.txt' >&3\n"
            << "until [ -s shown.txt ] || ! kill -0 $pid 2>/dev/null; do sleep 0.05; done\n"
            << "kill -" << signal << " $pid\n"
            << "wait $pid\n"
            << "status=$?\n"
            << "exec 3>&-\n"
            << "exit $status\n";
        std::string command = "cd " + shellQuoted(folder) + " && ASAN_OPTIONS=detect_leaks=0 " + qk::childServices()
            + "timeout 120 sh ./signalled.sh";
        int raw = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << raw << readAll(folder + "/signalled.txt");
        EXPECT_FALSE(readAll(folder + "/shown.txt").empty());
        EXPECT_EQ(widgetKey(home, "JTTYPE"), "1");
        EXPECT_EQ(pendingNotifications(home), scheduled);
    }
}

// A window's run that ends by --quit-after or by a signal hands the widget its keys as a close
// does, and schedules the reminders and festival notices as a headless end does: the background
// reads them on the worker pool, and the window used to drop what came back.
TEST(ProgramCommandLine, AWindowsRunEndedByQuitAfterOrASignalHandsOverTheWidgetsKeysAndTheReminders)
{
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    qk::SandboxGuard sandbox;
    const std::string folder = sandbox.home(), home = folder + "/home";
    // A first run through the settings page, which writes the settings whole.
    std::ofstream(folder + "/first.txt") << kChooseTraditional;
    const std::string options = " --date '2026-03-10 10:00:00' --home " + shellQuoted(home);
    ASSERT_EQ(runProgram(folder, options + " --headless --script " + shellQuoted(folder + "/first.txt")).status, 0);
    const int scheduled = pendingNotifications(home);
    ASSERT_GT(scheduled, 0);

    const std::string times = folder + "/present-times.txt";
    // The program with this run's home and date, as the display's shell starts it.
    std::ofstream(folder + "/program.sh") << "exec " << shellQuoted(QK_PROGRAM) << options << " \"$@\"\n";
    auto signalled = [&](const char* signal) {
        return "sh ./program.sh --present-times " + shellQuoted(times) + " & pid=$!; until grep -q \"first frame\" "
            + shellQuoted(times) + " 2>/dev/null || ! kill -0 $pid 2>/dev/null; do sleep 0.05; done; " + "kill -"
            + signal + " $pid; wait $pid";
    };
    struct Case {
        const char* name;
        std::string run; // in the virtual display
        int script;
    } cases[] = {
        { "--quit-after", "sh ./program.sh --quit-after 2", 1 },
        { "SIGTERM", signalled("TERM"), 0 },
        // A terminal closed under the program: it used to end at once, with nothing handed over.
        { "SIGHUP", signalled("HUP"), 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        chooseScript(home, c.script);
        std::filesystem::remove(times);
        std::filesystem::remove(home + "/Library/LocalNotifications.plist");
        std::string command = "cd " + shellQuoted(folder) + " && ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy "
            + qk::childServices() + "timeout 120 xvfb-run -a sh -c " + shellQuoted(c.run) + " > /dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        EXPECT_EQ(widgetKey(home, "JTTYPE"), std::to_string(c.script));
        EXPECT_EQ(pendingNotifications(home), scheduled);
    }
}
