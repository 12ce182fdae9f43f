// A web page of 100,000 links in one paragraph, opened from a hot-news row of the information page
// as a user opens it, timed in the program as a user starts it: each round runs the program
// headless in a new process over a copy of a prepared home and follows one script, the program
// writing each line's processor time (every thread of it), wall time and main-loop busy time with
// the frame painted after the line (--step-times). The services answer from a content server of
// this program on a free loopback port: the sample content, with the hot-news list and the page of
// links as fixtures.
//
// TapToSettledPage: from the tap on the first hot-news row to the frame painted once the page has
// arrived, been read, laid out and drawn and the browser's slide-in has ended (the tap's line and
// the `advance 2` after it; the page's transfer from the content server included).
// ScrollStep: one step of the mouse wheel (3 notches, 120 points) on that page, with its frame;
// FarScroll: 250 notches at once (10,000 points, a part of the page never drawn before).
// The manual time is the wall time; the counters give the processor and main-loop busy times (ms).
//
//   build/release/bench/bench_BigLinkPage [--benchmark_repetitions=N]
#include "support/SampleServices.h"
#include "support/StepTimes.h"

#include "platform/net/ContentServer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kLinks = 100'000;
constexpr const char* kDevice = "375x667";
constexpr const char* kDate = "2026-05-20 10:00:00";
constexpr const char* kTitle = "十万链接";

std::string linkPage()
{
    std::string html = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + std::string(kTitle)
        + "</title></head><body><p>";
    for (int i = 0; i < kLinks; ++i)
        html += "<a href=\"/big/l/" + std::to_string(i) + "\">链接 " + std::to_string(i) + "</a> ";
    return html + "</p></body></html>";
}

// The content server and the home launched once, made once for every benchmark.
struct Setting {
    std::unique_ptr<qk::ContentServer> server;
    std::string root; // a folder in /tmp for the homes, scripts and times
    std::string prepared; // a home launched once
    std::string error;
};

bool runProgram(const Setting& setting, const std::string& home, const std::string& script, const std::string& times)
{
    std::vector<std::string> words { QK_PROGRAM, "--headless", "--home", home, "--bundle", QK_BUNDLE_DIR, "--date",
        kDate, "--device", kDevice, "--script", script };
    steptimes::addServices(words, setting.server->baseURL());
    if (!times.empty()) {
        words.push_back("--step-times");
        words.push_back(times);
    }
    return steptimes::runQuietly(words, environ);
}

const Setting& setting()
{
    static Setting made = [] {
        Setting s;
        auto served = bench::serveSampleContent();
        if (!served.server) {
            s.error = "cannot start the content server: " + served.error;
            return s;
        }
        s.server = std::move(served.server);
        // The information page's hot-news card lists this one page first.
        s.server->setFixture("/PM2D5/baidu.txt",
            { 200,
                "[{\"title\":\"" + std::string(kTitle) + "\",\"url\":\"" + s.server->baseURL() + "/big/links.html\"}]",
                "text/plain" });
        s.server->setFixture("/big/links.html", { 200, linkPage(), "text/html; charset=utf-8" });
        s.root = bench::newTemporaryFolder("big-link-page");
        if (s.root.empty()) {
            s.error = "cannot make a folder in /tmp";
            return s;
        }
        s.prepared = s.root + "/prepared";
        fs::create_directories(s.prepared);
        std::string script = s.root + "/first-launch.txt";
        std::ofstream(script) << "launch\nadvance 10\n";
        if (!runProgram(s, s.prepared, script, {}))
            s.error = "the first launch failed (see " + s.prepared + "/Library/Logs/app.log)";
        return s;
    }();
    return made;
}

// The lines that bring the page up, then the measured ones.
const std::vector<std::string> kToTheCard { "launch", "advance 1", "tap btntianqi", "advance 2",
    // The hot-news card lies below the first screen of cards.
    "swipe 187 600 187 100 0.5", "advance 2", "swipe 187 600 187 300 0.5", "advance 2" };
const std::vector<std::string> kTap { "tap hotAction1", "advance 2" };
const std::vector<std::string> kScroll { "wheel 187 400 3" };
const std::vector<std::string> kFar { "wheel 187 400 250" };

// Runs the script to the card, then `measured` after any `before` lines, and sums the measured
// lines' figures; false (and the benchmark skipped with why) when a run fails or the page did not
// show.
bool measure(benchmark::State& state, const std::vector<std::string>& before, const std::vector<std::string>& measured,
    steptimes::Timed& sum)
{
    const Setting& s = setting();
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return false;
    }
    std::string home = s.root + "/round";
    fs::remove_all(home);
    fs::copy(s.prepared, home, fs::copy_options::recursive);
    std::string script = s.root + "/steps.txt", times = s.root + "/times.txt", dump = s.root + "/view-tree.txt";
    std::size_t lines = 0;
    {
        std::ofstream out(script);
        for (const auto* part : { &kToTheCard, &before, &measured })
            for (const auto& line : *part) {
                out << line << "\n";
                ++lines;
            }
        out << "dump " << dump << "\n";
    }
    fs::remove(times);
    fs::remove(dump);
    bool ran = runProgram(s, home, script, times);
    auto timed = steptimes::read(times);
    std::ifstream tree(dump);
    std::stringstream shown;
    shown << tree.rdbuf();
    // A launch writes two lines and the longest pass after its first frame a third.
    if (!ran || timed.size() < lines + 2 || shown.str().find(std::string("WebPage (0 0; 375 ")) == std::string::npos
        || shown.str().find(std::string("title=\"") + kTitle + "\"") == std::string::npos) {
        std::string why = "the run did not show the page of links (see " + home + "/Library/Logs/app.log)";
        state.SkipWithError(why.c_str());
        return false;
    }
    sum = {};
    for (std::size_t i = timed.size() - 1 - measured.size(); i < timed.size() - 1; ++i) {
        sum.processor += timed[i].processor;
        sum.wall += timed[i].wall;
        sum.busy += timed[i].busy;
    }
    return true;
}

void report(benchmark::State& state, const std::vector<std::string>& before, const std::vector<std::string>& measured)
{
    double processor = 0, busy = 0;
    for (auto _ : state) {
        steptimes::Timed sum;
        if (!measure(state, before, measured, sum))
            return;
        state.SetIterationTime(sum.wall / 1000);
        processor += sum.processor;
        busy += sum.busy;
    }
    state.counters["processor_ms"] = benchmark::Counter(processor, benchmark::Counter::kAvgIterations);
    state.counters["busy_ms"] = benchmark::Counter(busy, benchmark::Counter::kAvgIterations);
}

void TapToSettledPage(benchmark::State& state)
{
    report(state, {}, kTap);
}

void ScrollStep(benchmark::State& state)
{
    report(state, kTap, kScroll);
}

void FarScroll(benchmark::State& state)
{
    report(state, kTap, kFar);
}

} // namespace

BENCHMARK(TapToSettledPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ScrollStep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(FarScroll)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
