// Keys typed into a long memo, through the memo editor's page: a new memo opened as the main
// screen's add button opens it, over a plain host screen, its text being edited, with the program's
// heap (qk::prepareHeap, as its main sets it up). One iteration is a key's pass of the main loop,
// headless and in process, main thread only: the key typed as the window's keys and a script's
// `type` type it (Application::typeText), the loop's pass for what it posted, and the frame painted
// after it at scale 2 as the headless host's --step-times paints it. Wall time, as the main loop
// spends it (nothing waits here, so it is the main loop's busy time).
//
// The texts: 200 characters; 10,000 in 50 paragraphs of 200 (a diary); 10,000 in one paragraph
// without a line break; a megabyte in one paragraph (a paste of minified JSON, base64 or a line
// copied from a page), typed at its end, where the caret stands after the paste, in its middle and
// at its start. A key that moves the lines of much of the text after it (in the middle, at the
// start) is laid out beside the loop, and the keys after it wait for it there: what is timed is
// the main loop's share, not the wait until the key shows.
//
// A key held down comes at 500 a second at most, and a window's main loop takes every key that came
// during its last pass as one change (DesktopInput hands them to Application::typeKeys), then paints
// one frame: HeldKey types 10 keys (20 ms of them) so and paints one frame.
//
//   build/release/bench/bench_LongTextTyping
#include "platform/foundation/Heap.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "support/MemoEditorPage.h"
#include "testing/SandboxGuard.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string bundlePath()
{
    const char* build = std::getenv("QK_BUILD_DIR");
    return build ? std::string(build) + "/bundle" : std::string(QK_BUNDLE_DIR);
}

// `characters` of Chinese in `paragraphs`; a megabyte is some 350,000 of them.
std::string textOf(std::size_t characters, std::size_t paragraphs)
{
    std::string text;
    std::size_t perParagraph = characters / paragraphs;
    for (std::size_t p = 0; p < paragraphs; ++p) {
        if (p > 0)
            text += "\n";
        for (std::size_t i = 0; i < perParagraph; i += 10)
            text += "今天和家人去公园散步";
    }
    return text;
}

enum class Where { Start, Middle, End };

// The memo editor's page with `text` in its memo, being edited with the caret at `where`.
struct MemoStage {
    qk::SandboxGuard sandbox { qk::SandboxGuard::Options { bundlePath() } };
    bench::MemoEditorPage page;
    qk::TextView* text = nullptr;

    MemoStage(benchmark::State& state, const std::string& typed, Where where)
    {
        if (std::string why = page.open(bundlePath()); !why.empty()) {
            state.SkipWithError(why.c_str());
            return;
        }
        text = page.text();
        qk::Application::shared().paste(typed);
        if (where == Where::Middle)
            text->setCaretPosition(text->document().length() / 2);
        else if (where == Where::Start)
            text->setCaretPosition(0);
        page.harness().advance(1);
        settle();
    }
    ~MemoStage()
    {
        if (page.isOpen()) {
            page.harness().advance(1);
            qk::Keyboard::shared().reset();
        }
    }
    void settle()
    {
        while (qk::RunLoop::main().pumpOnce()) { }
        benchmark::DoNotOptimize(page.harness().window()->paint(2));
    }
};

void KeyAndItsFrame(benchmark::State& state, Where where)
{
    MemoStage stage(state, textOf(std::size_t(state.range(0)), std::size_t(state.range(1))), where);
    if (!stage.text)
        return;
    bool typed = false;
    for (auto _ : state) {
        // A character, then a backspace: the text stays as long as it was.
        if (typed)
            qk::Application::shared().pressKey(qk::Key::Backspace);
        else
            qk::Application::shared().typeText("字");
        typed = !typed;
        stage.settle();
    }
}

void HeldKey(benchmark::State& state)
{
    MemoStage stage(state, textOf(std::size_t(state.range(0)), std::size_t(state.range(1))), Where::End);
    if (!stage.text)
        return;
    constexpr int kKeys = 10;
    for (auto _ : state) {
        qk::Application::shared().typeKeys(std::vector<std::string>(kKeys, "字"));
        stage.settle();
        state.PauseTiming();
        qk::Application::shared().repeatBackspace(kKeys);
        stage.settle();
        state.ResumeTiming();
    }
}

constexpr std::int64_t kMegabyte = 1024 * 1024 / 3; // characters of three bytes

void arguments(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({ "characters", "paragraphs" })
        ->Args({ 200, 1 })
        ->Args({ 10000, 50 })
        ->Args({ 10000, 1 })
        ->Args({ kMegabyte, 1 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

BENCHMARK_CAPTURE(KeyAndItsFrame, at_the_end, Where::End)->Apply(arguments);
BENCHMARK_CAPTURE(KeyAndItsFrame, in_the_middle, Where::Middle)
    ->ArgNames({ "characters", "paragraphs" })
    ->Args({ 10000, 1 })
    ->Args({ kMegabyte, 1 })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(KeyAndItsFrame, at_the_start, Where::Start)
    ->ArgNames({ "characters", "paragraphs" })
    ->Args({ kMegabyte, 1 })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(HeldKey)->Apply(arguments);

} // namespace

int main(int argc, char** argv)
{
    // As the program's main does, before anything of size is allocated.
    qk::prepareHeap();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
