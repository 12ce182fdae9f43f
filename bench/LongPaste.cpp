// A long paste into the memo editor's text, as the program runs it (its heap laid out by
// prepareHeap, as main does): how long the main loop is held by the paste. A long paste is laid
// out on other threads while the loop goes on, so the loop is held twice: by the paste (the bytes
// taken as text, the delegate asked, the change planned) and the frame painted after it, at scale 2
// into memory; then by the layout's landing (the pieces taken in, the editor's page grown around
// the text, the caret brought into sight) and the frame after that. The time is the longer of the
// two; the counter `shown_ms` is the whole wait, from the paste to the frame that shows it.
// The editor is a new memo opened as the main screen's add button opens it, over a plain host
// screen, its text being edited and empty before each paste, which is taken back (Ctrl+Z) after
// it. Two shapes: a megabyte in short lines, and one paragraph.
// Headless and in one process: the main thread waits for the layout without running anything
// else. "CPU" is the main thread's processor time; the counter `processor_ms` is the whole
// process's, the layout threads' included, per paste; `kept_MiB` is the resident memory after the
// last paste's undo less that before the first paste.
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Heap.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "support/MemoEditorPage.h"
#include "testing/SandboxGuard.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

// As main does it, before the program allocates much.
[[maybe_unused]] const bool heapPrepared = (qk::prepareHeap(), true);

std::string bundlePath()
{
    const char* build = std::getenv("QK_BUILD_DIR");
    return build ? std::string(build) + "/bundle" : std::string(QK_BUNDLE_DIR);
}

enum class Shape { Lines, OneParagraph };

// `bytes` of a memo's text: lines of Chinese with a little ASCII, as notes copied from elsewhere,
// or the same sentences run together into one paragraph.
std::string memoText(std::size_t bytes, Shape shape = Shape::Lines)
{
    const std::string line = shape == Shape::Lines
        ? "周三下午3点在二楼会议室开会，带上第2季度的报告和笔记本（共12页）。\n"
        : "周三下午3点在二楼会议室开会，带上第2季度的报告和笔记本（共12页）。";
    std::string text;
    while (text.size() + line.size() <= bytes)
        text += line;
    text.append(bytes - text.size(), 'x');
    return text;
}

double residentMiB()
{
    std::ifstream statm("/proc/self/statm");
    double size = 0, resident = 0;
    statm >> size >> resident;
    return resident * double(sysconf(_SC_PAGESIZE)) / double(1 << 20);
}

// The processor time of the whole process so far, every thread's.
double processSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_PasteIntoTheMemo(benchmark::State& state)
{
    qk::SandboxGuard sandbox { qk::SandboxGuard::Options { bundlePath() } };
    bench::MemoEditorPage page;
    if (std::string why = page.open(bundlePath()); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    auto& harness = page.harness();
    auto* text = page.text();
    harness.advance(1);
    // The memory before: the editor has shown a few lines of the text already.
    qk::Application::shared().paste(memoText(4096));
    harness.window()->paint();
    qk::Application::shared().undo();
    harness.advance(1);
    const std::string pasted = memoText(std::size_t(state.range(0)), Shape(state.range(1)));
    double processor = 0, shown = 0, residentBefore = residentMiB();
    using Clock = std::chrono::steady_clock;
    auto millisecondsSince = [](Clock::time_point start) {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    for (auto _ : state) {
        double before = processSeconds();
        auto start = Clock::now();
        qk::Application::shared().paste(pasted);
        benchmark::DoNotOptimize(harness.window()->paint());
        double held = millisecondsSince(start);
        while (qk::globalJobsInFlight() > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        auto landing = Clock::now();
        for (int pass = 0; pass < 8 && qk::RunLoop::main().pumpOnce(); ++pass) { }
        benchmark::DoNotOptimize(harness.window()->paint());
        held = std::max(held, millisecondsSince(landing));
        shown += millisecondsSince(start);
        processor += processSeconds() - before;
        state.SetIterationTime(held / 1000);
        state.PauseTiming();
        if (text->text().empty() || text->textHeight() < 1000)
            state.SkipWithError("the paste went nowhere");
        qk::Application::shared().undo();
        harness.advance(1);
        harness.window()->paint();
        if (!text->text().empty())
            state.SkipWithError("the undo left text");
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(pasted.size());
    state.counters["processor_ms"] = processor * 1000 / double(state.iterations());
    state.counters["shown_ms"] = shown / double(state.iterations());
    state.counters["kept_MiB"] = residentMiB() - residentBefore;
    harness.advance(1);
}
// 737 KB, the paste that held the window 0.9-1.3 s, and 1 MB, in lines and in one paragraph.
BENCHMARK(BM_PasteIntoTheMemo)
    ->ArgNames({ "bytes", "one_paragraph" })
    ->Args({ 737 * 1024, int(Shape::Lines) })
    ->Args({ 1024 * 1024, int(Shape::Lines) })
    ->Args({ 1024 * 1024, int(Shape::OneParagraph) })
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Runs the main loop until the worker pool has nothing in flight and nothing posted is left, as the
// desktop host does before the process ends.
void finishWorkInFlight()
{
    for (;;) {
        bool idle = qk::globalJobsInFlight() == 0;
        if (!qk::RunLoop::main().pumpOnce() && idle)
            return;
        if (!idle)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

// A megabyte in lines and in one paragraph, five times each.
void aMegabyteInBothShapes(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({ "bytes", "one_paragraph" })
        ->Args({ 1024 * 1024, int(Shape::Lines) })
        ->Args({ 1024 * 1024, int(Shape::OneParagraph) })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(5);
}

// A key typed 30 ms after a megabyte's paste, while the paste is still laid out beside the loop:
// how long the key holds the main loop (the key and the frame painted after it). The counter
// `laying_out` is the share of keys that came while the paste was still laid out; `shown_ms` the
// wait from the key to the frame that shows it, the paste's landing included.
void BM_KeyAfterThePaste(benchmark::State& state)
{
    qk::SandboxGuard sandbox { qk::SandboxGuard::Options { bundlePath() } };
    bench::MemoEditorPage page;
    if (std::string why = page.open(bundlePath()); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    auto& harness = page.harness();
    auto* text = page.text();
    harness.advance(1);
    const std::string pasted = memoText(std::size_t(state.range(0)), Shape(state.range(1)));
    double layingOut = 0, shown = 0;
    for (auto _ : state) {
        qk::Application::shared().paste(pasted);
        harness.window()->paint();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        layingOut += qk::globalJobsInFlight() > 0;
        auto start = std::chrono::steady_clock::now();
        qk::Application::shared().typeText("尾");
        benchmark::DoNotOptimize(harness.window()->paint());
        state.SetIterationTime(millisecondsSince(start) / 1000);
        finishWorkInFlight();
        benchmark::DoNotOptimize(harness.window()->paint());
        shown += millisecondsSince(start);
        if (text->text() != pasted + "尾" || text->textHeight() < 1000)
            state.SkipWithError("the key or the paste went nowhere");
        for (int i = 0; i < 4 && !text->text().empty(); ++i) {
            qk::Application::shared().undo();
            harness.advance(1);
        }
        harness.window()->paint();
        if (!text->text().empty())
            state.SkipWithError("the undo left text");
    }
    state.counters["laying_out"] = layingOut / double(state.iterations());
    state.counters["shown_ms"] = shown / double(state.iterations());
    harness.advance(1);
}
BENCHMARK(BM_KeyAfterThePaste)->Apply(aMegabyteInBothShapes);

// The program's end right after a megabyte's paste, as a window's close or a signal ends it: the
// application leaves (Application::end) and the main loop runs until the work in flight is done,
// as the desktop host does before the process exits. Each end is of a program of its own.
void BM_EndAfterThePaste(benchmark::State& state)
{
    qk::SandboxGuard sandbox { qk::SandboxGuard::Options { bundlePath() } };
    const std::string pasted = memoText(std::size_t(state.range(0)), Shape(state.range(1)));
    for (auto _ : state) {
        bench::MemoEditorPage page;
        if (std::string why = page.open(bundlePath()); !why.empty()) {
            state.SkipWithError(why.c_str());
            return;
        }
        page.harness().advance(1);
        if (state.range(2)) {
            qk::Application::shared().paste(pasted);
            page.harness().window()->paint();
        }
        auto start = std::chrono::steady_clock::now();
        qk::Application::shared().end();
        finishWorkInFlight();
        state.SetIterationTime(millisecondsSince(start) / 1000);
    }
}
BENCHMARK(BM_EndAfterThePaste)
    ->ArgNames({ "bytes", "one_paragraph", "pasted" })
    ->Args({ 1024 * 1024, int(Shape::Lines), 0 })
    ->Args({ 1024 * 1024, int(Shape::Lines), 1 })
    ->Args({ 1024 * 1024, int(Shape::OneParagraph), 1 })
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

// A stored memo of a megabyte opened as the memo list opens it: the editor pushed and its first
// frame painted. Its text is laid out beside the loop and lands after; `shown_ms` is the wait until
// the frame that shows it.
void BM_OpenAStoredMemo(benchmark::State& state)
{
    qk::SandboxGuard sandbox { qk::SandboxGuard::Options { bundlePath() } };
    bench::MemoEditorPage page;
    if (std::string why = page.launch(bundlePath()); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    constexpr std::int64_t kStored = 1'779'000'000;
    if (!bench::MemoEditorPage::store(kStored, memoText(std::size_t(state.range(0)), Shape(state.range(1))))) {
        state.SkipWithError("the memo was not stored");
        return;
    }
    page.harness().advance(1);
    double shown = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        qk::TextView* text = page.openStored(kStored);
        benchmark::DoNotOptimize(page.harness().window()->paint());
        state.SetIterationTime(millisecondsSince(start) / 1000);
        finishWorkInFlight();
        benchmark::DoNotOptimize(page.harness().window()->paint());
        shown += millisecondsSince(start);
        if (!text || text->textHeight() < 1000)
            state.SkipWithError("the memo did not open with its text");
        page.closeStored();
    }
    state.counters["shown_ms"] = shown / double(state.iterations());
}
BENCHMARK(BM_OpenAStoredMemo)->Apply(aMegabyteInBothShapes);

// The bytes of a paste taken as text (utf8::asText), the step a paste adds before the text view
// takes it: with a bad byte every 4 KB.
void BM_PastedBytesTakenAsText(benchmark::State& state)
{
    std::string bytes = memoText(std::size_t(state.range(0)));
    for (std::size_t i = 4096; i < bytes.size(); i += 4096)
        bytes[i] = '\xFF';
    for (auto _ : state)
        benchmark::DoNotOptimize(qk::utf8::asText(bytes));
}
BENCHMARK(BM_PastedBytesTakenAsText)->Arg(1024 * 1024)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
