// The web view's own share of a page of 100,000 links in one paragraph, in this process and
// without the network: the page given as a string is read, laid out and painted at scale 2 into a
// window of 375×667 points (ShowPage), then scrolled by one step of the mouse wheel, 120 points,
// with its frame (ScrollStep), and by 10,000 points at once to a part never drawn before
// (FarScroll). bench_BigLinkPage times the same page in the program, from the tap on its hot-news
// row.
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>
#include <string>

using namespace qk;

namespace {

const std::string& page()
{
    static const std::string html = [] {
        std::string text = "<html><head><title>十万链接</title></head><body><p>";
        for (int i = 0; i < 100'000; ++i)
            text += "<a href=\"/big/l/" + std::to_string(i) + "\">链接 " + std::to_string(i) + "</a> ";
        return text + "</p></body></html>";
    }();
    return html;
}

struct Shown {
    Window window { { 0, 0, 375, 667 } };
    std::shared_ptr<WebView> web = std::make_shared<WebView>(Rect { 0, 64, 375, 603 });

    Shown()
    {
        window.setBackgroundColor(Color::white());
        window.addSubview(web);
    }
};

void ShowPage(benchmark::State& state)
{
    for (auto _ : state) {
        Shown shown;
        shown.web->loadHTMLString(page());
        Image frame = shown.window.paint(2);
        benchmark::DoNotOptimize(frame.surface());
        state.counters["height_pt"] = shown.web->contentSize().height;
    }
}

void scrollBy(benchmark::State& state, double step)
{
    Shown shown;
    shown.web->loadHTMLString(page());
    shown.window.paint(2);
    double end = shown.web->contentSize().height - shown.web->bounds().height();
    for (auto _ : state) {
        double y = shown.web->contentOffset().y + step;
        shown.web->setContentOffset({ 0, y > end ? 0 : y });
        Image frame = shown.window.paint(2);
        benchmark::DoNotOptimize(frame.surface());
    }
}

void ScrollStep(benchmark::State& state)
{
    scrollBy(state, 3 * wheelStep);
}

void FarScroll(benchmark::State& state)
{
    scrollBy(state, 10'000);
}

} // namespace

BENCHMARK(ShowPage)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ScrollStep)->Unit(benchmark::kMillisecond);
BENCHMARK(FarScroll)->Unit(benchmark::kMillisecond);
