// Keys typed at the end of a long text in a text view set up as the memo editor sets up its
// content: 314 points wide in a 320x568 window, the system font at 15, not scrolling itself but
// grown to fit its text inside a scroll view 470 points high, on every change, as the editor grows
// it (the height it asks is the text view's own). One iteration is a key's pass of the main loop,
// headless and in process, main thread only: the key typed as the window's keys and a script's
// `type` type it (Application::typeText), the loop's pass for what it posted, and the frame painted
// after it at scale 2 as the headless host's --step-times paints it. Wall time, as the main loop
// spends it (nothing waits here, so it is the main loop's busy time).
//
// The texts: 200 characters; 10,000 in 50 paragraphs of 200 (a diary); 10,000 in one paragraph
// without a line break, which Pango lays out whole for any change to it.
//
// "as the editor was": the height check laying out the whole text again at each change, as the
// memo editor did (TextLayout::measure), to set the two side by side in one build.
//
// A key held down comes at 500 a second at most, and a window's main loop takes every key that came
// during its last pass as one change (DesktopInput hands them to Application::typeKeys), then paints
// one frame: HeldKey types 10 keys (20 ms of them) so and paints one frame. While an iteration takes
// less than 20 ms the loop keeps up with the keys; a longer one only gathers more keys for the next
// pass, which costs about as much.
//
//   build/release/bench/bench_LongTextTyping
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace qk;

namespace {

enum class HeightCheck { ReadsTheView, LaysOutAgain };

// The memo editor's answer to a change, as far as the text's layout goes: the box grows to hold
// the text, and the scroll view with it.
struct EditorLike : TextViewDelegate {
    ScrollView* scroll = nullptr;
    HeightCheck check = HeightCheck::ReadsTheView;

    void textViewDidChange(TextView& view) override
    {
        double height = view.contentSize().height - 2 * TextView::textInset;
        if (check == HeightCheck::LaysOutAgain)
            height = TextLayout::measure(
                userText(view.text()), view.font(), view.bounds().width() - 16, LineBreak::WordWrap)
                         .height;
        double needed = height + 30;
        Rect box = view.frame();
        if (box.height() < needed) {
            double grow = std::max(25.0, needed - box.height() + 25);
            box.size.height += grow;
            view.setFrame(box);
            scroll->setContentSize({ scroll->bounds().width(), box.maxY() + 50 });
            scroll->setContentOffset({ 0, std::max(0.0, needed - 100) });
        }
    }
};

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

struct Stage {
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect { 0, 0, 320, 568 });
    std::shared_ptr<ScrollView> scroll = std::make_shared<ScrollView>(Rect { 0, 58, 320, 470 });
    std::shared_ptr<TextView> content = std::make_shared<TextView>(Rect { 3, 32, 314, 235 });
    EditorLike editor;

    Stage(const std::string& text, HeightCheck check)
    {
        window->setBackgroundColor(Color::white());
        window->addSubview(scroll);
        scroll->addSubview(content);
        content->setFont(Font::systemFont(15));
        content->setScrollEnabled(false);
        editor.scroll = scroll.get();
        editor.check = check;
        content->setDelegate(&editor);
        window->makeKeyAndVisible();
        content->becomeFirstResponder();
        Application::shared().typeText(text);
        settle();
    }
    ~Stage()
    {
        content->resignFirstResponder();
        settle();
        Keyboard::shared().reset();
    }
    void settle()
    {
        while (RunLoop::main().pumpOnce()) { }
        benchmark::DoNotOptimize(window->paint(2));
    }
};

void KeyAndItsFrame(benchmark::State& state, HeightCheck check)
{
    Stage stage(textOf(std::size_t(state.range(0)), std::size_t(state.range(1))), check);
    bool typed = false;
    for (auto _ : state) {
        // A character, then a backspace: the text stays as long as it was.
        if (typed)
            Application::shared().pressKey(Key::Backspace);
        else
            Application::shared().typeText("字");
        typed = !typed;
        stage.settle();
    }
}

void HeldKey(benchmark::State& state)
{
    Stage stage(textOf(std::size_t(state.range(0)), std::size_t(state.range(1))), HeightCheck::ReadsTheView);
    constexpr int kKeys = 10;
    for (auto _ : state) {
        Application::shared().typeKeys(std::vector<std::string>(kKeys, "字"));
        stage.settle();
        state.PauseTiming();
        Application::shared().repeatBackspace(kKeys);
        stage.settle();
        state.ResumeTiming();
    }
}

void arguments(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({ "characters", "paragraphs" })
        ->Args({ 200, 1 })
        ->Args({ 10000, 50 })
        ->Args({ 10000, 1 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

BENCHMARK_CAPTURE(KeyAndItsFrame, height_read_from_the_view, HeightCheck::ReadsTheView)->Apply(arguments);
BENCHMARK_CAPTURE(KeyAndItsFrame, as_the_editor_was, HeightCheck::LaysOutAgain)->Apply(arguments);
BENCHMARK(HeldKey)->Apply(arguments);

} // namespace
