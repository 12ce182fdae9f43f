// The people picker over an address book of 1,000 contacts (one vCard file in the home's device
// folder, Device/Contacts), opened as a user opens it: 设置, the birthday entry, then 通讯录; then
// searched a letter at a time. Each round runs the program headless in a new process over a copy
// of a prepared home (launched once) and follows one script, the host writing each line's
// processor time (every thread of the program), wall time and main-loop busy time (the wall time
// less the main thread's waits for the worker pool) with the frame painted after the line
// (--step-times).
//
// The tap on 通讯录 is one pass of the main loop: the picker's sheet is built and its first frame
// painted. The picker makes its index of the names on the worker pool; the `advance 1` after the
// tap is timed in two lines: its first 0.1 s holds the index arriving and the list filled, with
// the first frames of the sheet's slide-in (the line's busy time is the sum of their passes, so a
// bound on the longest); the next 0.9 s the rest of the slide-in, some fifty passes of an animation
// that is not the picker's own work, summed and shown without a goal. The tap's wall and
// processor time hold the worker pool's reading and transliteration, which the headless host
// lets end within the line; its busy time does not. A keystroke in the
// search bar is one pass: the list narrowed and its frame painted. The picker is opened twice: at
// the first opening the program opens ICU's transliterator, at the second it is open.
//
//   build/release/bench/bench_PeoplePicker [ROUNDS [PROGRAM]]
// ROUNDS: 5 unless given (each step's median is shown); PROGRAM: the program's build beside this
// one unless given (another build of it, to set two side by side).
#include "support/LaunchHomes.h"
#include "support/SampleServices.h"
#include "support/StepTimes.h"

#include "platform/host/HeadlessHost.h"

#include <algorithm>
#include <array>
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

constexpr const char* kDate = "2026-05-20 10:00:00";
constexpr int kContacts = 1000;
constexpr double kOpenGoalMs = 30, kKeystrokeGoalMs = 16;

std::string s_program = QK_PROGRAM;
std::string s_services;

// Common surnames, a few read otherwise than their characters (曾, 单, 解, 区, 查, 翟), and
// characters of given names: 1,000 names of one, two and three characters after the surname.
std::string contactsCard()
{
    static const std::array<const char*, 60> surnames { "王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周",
        "徐", "孙", "马", "朱", "胡", "郭", "何", "高", "林", "罗", "郑", "梁", "谢", "宋", "唐", "许", "韩", "冯",
        "邓", "曹", "彭", "曾", "肖", "田", "董", "袁", "潘", "于", "蒋", "蔡", "余", "杜", "叶", "程", "苏", "魏",
        "吕", "丁", "任", "沈", "姚", "卢", "姜", "崔", "钟", "谭", "单", "解", "区", "查" };
    static const std::array<const char*, 40> given { "伟", "芳", "娜", "敏", "静", "丽", "强", "磊", "军", "洋", "勇",
        "艳", "杰", "娟", "涛", "明", "超", "兰", "霞", "平", "刚", "桂", "英", "华", "玉", "萍", "红", "建", "国",
        "志", "文", "斌", "秀", "春", "海", "燕", "晨", "宇", "欣", "怡" };
    std::string cards;
    for (int i = 0; i < kContacts; ++i) {
        std::string last = surnames[std::size_t(i) % surnames.size()];
        std::string first = given[std::size_t(i * 7) % given.size()];
        if (i % 3 != 0)
            first += given[std::size_t(i * 13 + 5) % given.size()];
        if (i % 10 == 0)
            first = std::string("Anna") + std::to_string(i);
        char number[16];
        std::snprintf(number, sizeof number, "138%08d", 10000000 + i * 7919);
        cards += "BEGIN:VCARD\r\nVERSION:3.0\r\nN:" + last + ";" + first + ";;;\r\nFN:" + last + first
            + "\r\nTEL;TYPE=CELL:" + number + "\r\nEND:VCARD\r\n";
    }
    return cards;
}

bool runProgram(const std::string& home, const std::string& script, const std::string& times)
{
    return steptimes::runHeadless(s_program, QK_BUNDLE_DIR, home, kDate, script, s_services, times, environ);
}

// A step of the script: its line, and its name and goal (main-loop busy time, ms) when it is
// shown; a step without a name only leads to the next.
struct Step {
    std::string line;
    std::string name;
    double goal = 0;
};

const std::vector<Step>& steps()
{
    static const std::vector<Step> list {
        { "launch" },
        { "advance 3" },
        { "tap btnshezhi" },
        { "advance 1" },
        { "tap entry103" },
        { "advance 1" },
        { "tap selectFromAddressBook", "first opening: the tap", kOpenGoalMs },
        { "advance 0.1", "  then 0.1 s, the list filled", kOpenGoalMs },
        { "advance 0.9", "  then 0.9 s, the slide-in ends (sum)" },
        { "tap peoplePicker.search.field" },
        { "type z", "keystroke z", kKeystrokeGoalMs },
        { "type h", "keystroke h", kKeystrokeGoalMs },
        { "type a", "keystroke a", kKeystrokeGoalMs },
        { "type n", "keystroke n", kKeystrokeGoalMs },
        { "type g", "keystroke g", kKeystrokeGoalMs },
        { "key backspace", "keystroke backspace", kKeystrokeGoalMs },
        { "type 伟", "keystroke 伟", kKeystrokeGoalMs },
        { "tap peoplePicker.cancel" },
        { "advance 1" },
        { "tap selectFromAddressBook", "second opening: the tap", kOpenGoalMs },
        { "advance 0.1", "  then 0.1 s, the list filled", kOpenGoalMs },
        { "advance 0.9", "  then 0.9 s, the slide-in ends (sum)" },
    };
    return list;
}

using steptimes::Figures;

} // namespace

int main(int argc, char** argv)
{
    int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    if (argc > 2)
        s_program = argv[2];
    bench::Stage stage;
    if (!bench::setUp("people-picker", stage))
        return 1;
    s_services = stage.served.server->baseURL();
    const std::string root = stage.root;
    const std::string prepared = root + "/home";
    fs::create_directories(prepared + "/Device/Contacts");
    std::ofstream(prepared + "/Device/Contacts/contacts.vcf") << contactsCard();
    const std::string firstLaunch = root + "/first-launch.txt";
    std::ofstream(firstLaunch) << "launch\nadvance 10\n";
    if (!runProgram(prepared, firstLaunch, {})) {
        std::cerr << "the first launch failed (see " << prepared << "/Library/Logs/app.log)\n";
        return 1;
    }
    const std::string script = root + "/steps.txt", dump = root + "/view-tree.txt";
    {
        std::ofstream out(script);
        for (const auto& step : steps())
            out << step.line << "\n";
        out << "dump " << dump << "\n";
    }
    const std::size_t expected = steps().size() + 1; // and the dump's line
    const std::string loadBefore = bench::loadAverage();
    std::vector<Figures> figures(steps().size());
    for (int round = 0; round < rounds; ++round) {
        std::string home = root + "/round";
        bench::freshHome(prepared, home);
        std::string file = root + "/times.txt";
        fs::remove(file);
        fs::remove(dump);
        bool ran = runProgram(home, script, file);
        auto lines = steptimes::read(file);
        // A launch writes two lines more: what it leaves for after its first frame, and the
        // longest pass of the main loop until the first tap.
        std::erase_if(lines, [](const steptimes::Timed& line) {
            return line.line == qk::HeadlessHost::afterFirstFrame
                || line.line == qk::HeadlessHost::longestPassAfterFirstFrame;
        });
        std::ifstream tree(dump);
        std::string shown((std::istreambuf_iterator<char>(tree)), std::istreambuf_iterator<char>());
        // The second opening lists the people: a contact of the file shows.
        if (!ran || lines.size() != expected || shown.find("\"person:") == std::string::npos) {
            std::cerr << "round " << round << " stopped after " << lines.size() << " of " << expected
                      << " lines, or the picker listed nobody (see " << home << "/Library/Logs/app.log)\n";
            return 1;
        }
        for (std::size_t s = 0; s < steps().size(); ++s) {
            figures[s].wall.push_back(lines[s].wall);
            figures[s].processor.push_back(lines[s].processor);
            figures[s].busy.push_back(lines[s].busy);
        }
    }
    std::cout << "the people picker over " << kContacts << " contacts (Device/Contacts/contacts.vcf), opened from "
              << "设置 > birthday > 通讯录 and searched;\neach step's wall / processor (every thread) / main-loop busy "
              << "time in ms, its frame painted, median of " << rounds << " rounds (a new process each);\n"
              << "load average before: " << loadBefore << ", after: " << bench::loadAverage() << "\n";
    int missed = 0;
    for (std::size_t s = 0; s < steps().size(); ++s) {
        const Step& step = steps()[s];
        if (step.name.empty())
            continue;
        double busy = median(figures[s].busy);
        std::cout << std::left << std::setw(40) << step.name << std::setw(28)
                  << (fixed(median(figures[s].wall)) + " / " + fixed(median(figures[s].processor)) + " / "
                         + fixed(busy));
        if (step.goal > 0) {
            bool met = busy < step.goal;
            missed += met ? 0 : 1;
            std::cout << "goal: main loop < " << step.goal << (met ? "  met" : "  MISSED");
        }
        std::cout << "\n";
    }
    std::cout << (missed ? std::to_string(missed) + " goals MISSED" : std::string("every goal met")) << "\n";
    fs::remove_all(root);
    return missed ? 1 : 0;
}
