// The program started in a window, as a user starts it: from exec to the window's first picture (the
// launch picture, shown while the application launches), from exec to the main screen's first
// frame, and the peak resident memory of a window session (the launch and three seconds), at 2 and
// 3 pixels a point, over the homes of bench_FirstVisits (support/LaunchHomes.h), each launched
// once headless before the rounds; each round starts over a fresh copy of its home,
// on disk before the program starts (bench::freshHome). The window host writes the monotonic
// clock at both pictures (--present-times); this program notes the clock just before it starts
// the process.
// The window opens on the display in DISPLAY, else on a virtual X server of this program's own.
// At the main screen's first frame, the program's memory map is read for the GL stack (libGL,
// GLX, a DRI driver, libLLVM), which the window must not bring in where no GPU serves it.
//
//   build/release/bench/bench_WindowLaunch [ROUNDS [PROGRAM [PICTURES]]]
// ROUNDS: 5 unless given (medians shown, the largest peak); PROGRAM: the program's build beside
// this one unless given; PICTURES: a folder where the window's first picture and the main screen,
// as the X server shows them, are written at each scale (virtual X server only).
#include "LargeMemoBook.h"
#include "support/LaunchHomes.h"
#include "support/ProgramStarter.h"
#include "support/SampleServices.h"
#include "support/VirtualDisplay.h"

#include "platform/net/ContentServer.h"
#include "testing/SandboxGuard.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using bench::fixed;
using bench::Home;
using bench::homes;
using bench::loadAverage;
using bench::median;

constexpr const char* kDate = "2026-05-20 10:00:00";
constexpr double kFirstPictureMs = 300, kPeakMiB = 100;
constexpr double kScales[] = { 2, 3 };
constexpr int kPoints[] = { 320, 568 }; // the default device
constexpr int kColumn = 22;

std::string s_program = QK_PROGRAM;
std::string s_services;

std::vector<std::string> programWords(const std::string& home)
{
    std::vector<std::string> words { s_program, "--home", home, "--bundle", largebook::bundlePath(), "--date", kDate };
    for (const char* service : { "content", "weather", "warning", "news", "partners", "store" }) {
        words.push_back(std::string("--") + service + "-url");
        words.push_back(
            s_services + (std::string_view(service) == "content" ? "" : std::string("/outside/") + service));
    }
    return words;
}

// The user database with the book in place, made in a sandbox of this process and copied, then one
// headless launch of the program over it.
bool prepare(const Home& home, const std::string& folder)
{
    std::string script = bench::prepareBook(home, folder);
    if (script.empty())
        return false;
    auto words = programWords(folder);
    words.insert(words.end(), { "--headless", "--script", script });
    return bench::runMeasured(words, folder + ".run").ok;
}

// What the host wrote with --present-times: the clock at each picture it names.
struct Presents {
    double launchPicture = -1, firstFrame = -1;
};

Presents readPresents(const std::string& path)
{
    Presents presents;
    std::ifstream in(path);
    double at = 0;
    std::string what;
    while (in >> at && std::getline(in >> std::ws, what)) {
        if (what == "launch picture" && presents.launchPicture < 0)
            presents.launchPicture = at;
        if (what == "first frame" && presents.firstFrame < 0)
            presents.firstFrame = at;
    }
    return presents;
}

// The libraries of the GL stack in the process's memory map, by file name.
std::string graphicsStack(pid_t pid)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::vector<std::string> found;
    std::string line;
    while (std::getline(maps, line)) {
        auto slash = line.rfind('/');
        if (slash == std::string::npos)
            continue;
        std::string file = line.substr(slash + 1);
        bool gl = file.starts_with("libGL") || file.starts_with("libEGL") || file.starts_with("libLLVM")
            || file.find("_dri.so") != std::string::npos || file.starts_with("libgallium");
        if (gl && std::find(found.begin(), found.end(), file) == found.end())
            found.push_back(file);
    }
    std::string names;
    for (const auto& file : found)
        names += (names.empty() ? "" : " ") + file;
    return names.empty() ? "none" : names;
}

struct Figures {
    std::vector<double> firstPicture, mainScreen, peak;
    std::string graphicsStack = "?";
};

} // namespace

int main(int argc, char** argv)
{
    if (int status = 0; bench::runAsStarter(argc, argv, status))
        return status;
    int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    if (argc > 2)
        s_program = argv[2];
    std::string pictures = argc > 3 ? argv[3] : "";
    // Room for the window at 3 pixels a point without the host making it smaller.
    bench::VirtualDisplay display("1200x1800x24");
    if (!display.ok()) {
        std::cerr << "no display: " << display.error() << "\n";
        return 1;
    }
    bench::Stage stage;
    if (!bench::setUp("window-launch", stage))
        return 1;
    s_services = stage.served.server->baseURL();
    const std::string root = stage.root;
    if (!pictures.empty())
        fs::create_directories(pictures);
    std::string loadBefore = loadAverage();
    // [home][scale]
    std::vector<std::vector<Figures>> figures(homes().size(), std::vector<Figures>(std::size(kScales)));
    for (std::size_t h = 0; h < homes().size(); ++h) {
        std::string prepared = root + "/home" + std::to_string(h);
        std::cerr << "preparing the home with " << homes()[h].name << "\n";
        if (!prepare(homes()[h], prepared)) {
            std::cerr << "cannot prepare the home with " << homes()[h].name << "\n";
            return 1;
        }
        for (int round = 0; round < rounds; ++round)
            for (std::size_t s = 0; s < std::size(kScales); ++s) {
                double scale = kScales[s];
                std::string home = root + "/round";
                bench::freshHome(prepared, home);
                std::string times = root + "/present-times.txt";
                fs::remove(times);
                auto words = programWords(home);
                words.insert(words.end(), { "--scale", fixed(scale), "--quit-after", "3", "--present-times", times });
                int width = int(std::ceil(kPoints[0] * scale)), height = int(std::ceil(kPoints[1] * scale));
                bool looked = false, lookedAtMain = false;
                std::string prefix = pictures + "/window-" + std::to_string(int(scale)) + "x-";
                bool keepPictures = !pictures.empty() && h == 0 && round == 0 && display.own();
                auto watch = [&](pid_t pid) {
                    Presents presents = readPresents(times);
                    if (presents.launchPicture >= 0 && !looked) {
                        looked = true;
                        if (keepPictures)
                            display.centred(width, height).writePNG(prefix + "first-picture.png");
                    }
                    if (presents.firstFrame >= 0 && !lookedAtMain) {
                        lookedAtMain = true;
                        figures[h][s].graphicsStack = graphicsStack(pid);
                        if (keepPictures)
                            display.centred(width, height).writePNG(prefix + "main-screen.png");
                    }
                };
                bench::Run run = bench::runMeasured(words, root + "/run", {}, { "SDL_AUDIODRIVER=dummy" }, watch);
                Presents presents = readPresents(times);
                if (!run.ok || presents.launchPicture < 0 || presents.firstFrame < 0) {
                    std::cerr << "a window run over " << homes()[h].name << " at " << scale
                              << " failed or showed no picture (see " << home << "/Library/Logs/app.log)\n";
                    return 1;
                }
                figures[h][s].firstPicture.push_back(presents.launchPicture - run.startedAt);
                figures[h][s].mainScreen.push_back(presents.firstFrame - run.startedAt);
                figures[h][s].peak.push_back(run.peakMiB);
            }
    }
    std::cout << "a window session (a launch and 3 s) on display " << display.name()
              << (display.own() ? " (Xvfb of this bench)" : "") << ", median of " << rounds
              << " rounds, a new process each;\nload average before: " << loadBefore << ", after: " << loadAverage()
              << "\n";
    std::cout << std::left << std::setw(38) << "";
    for (const auto& home : homes())
        std::cout << std::setw(kColumn) << home.name;
    std::cout << "goal (idle machine)\n";
    int missed = 0;
    auto judge = [&](bool met) {
        missed += met ? 0 : 1;
        return met ? "  met" : "  MISSED";
    };
    for (std::size_t s = 0; s < std::size(kScales); ++s) {
        std::string at = ", scale " + fixed(kScales[s]).substr(0, 1);
        bool firstMet = true, peakMet = true;
        std::cout << std::setw(38) << "exec -> first picture, ms" + at;
        for (std::size_t h = 0; h < homes().size(); ++h) {
            double ms = median(figures[h][s].firstPicture);
            firstMet = firstMet && ms < kFirstPictureMs;
            std::cout << std::setw(kColumn) << fixed(ms);
        }
        std::cout << "< " << kFirstPictureMs << judge(firstMet) << "\n"
                  << std::setw(38) << "exec -> main screen, ms" + at;
        for (std::size_t h = 0; h < homes().size(); ++h)
            std::cout << std::setw(kColumn) << fixed(median(figures[h][s].mainScreen));
        std::cout << "\n" << std::setw(38) << "peak RSS, MiB (largest)" + at;
        for (std::size_t h = 0; h < homes().size(); ++h) {
            double peak = *std::max_element(figures[h][s].peak.begin(), figures[h][s].peak.end());
            peakMet = peakMet && peak < kPeakMiB;
            std::cout << std::setw(kColumn) << fixed(peak);
        }
        std::cout << "< " << kPeakMiB << judge(peakMet) << "\n";
    }
    std::cout << "GL stack in the process at the main screen's first frame:";
    for (std::size_t h = 0; h < homes().size(); ++h)
        for (std::size_t s = 0; s < std::size(kScales); ++s)
            std::cout << "\n  " << homes()[h].name << ", scale " << kScales[s] << ": " << figures[h][s].graphicsStack;
    std::cout << "\n" << (missed ? std::to_string(missed) + " goals MISSED" : std::string("every goal met")) << "\n";
    fs::remove_all(root);
    return missed ? 1 : 0;
}
