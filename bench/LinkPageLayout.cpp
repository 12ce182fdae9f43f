// A page of links read and laid out 300 points wide (HtmlDocument::parse and layout, nothing
// painted), one link a line or all of them in one paragraph, at 2,000, 6,000 and 20,000 links: the
// page is laid out in pieces, so ten times the links should take about ten times as long, far from
// the hundred times a layout in one piece would (the complexity that fits best is shown for each).
#include "platform/ui/HtmlDocument.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string pageOfLinks(int links, const char* between)
{
    std::string html = "<html><body><p>";
    for (int i = 0; i < links; ++i)
        html += "<a href='/l/" + std::to_string(i) + "'>链接 " + std::to_string(i) + "</a>" + between;
    return html + "</p></body></html>";
}

void layOut(benchmark::State& state, const char* between)
{
    const std::string html = pageOfLinks(int(state.range(0)), between);
    for (auto _ : state) {
        auto document = qk::HtmlDocument::parse(html);
        benchmark::DoNotOptimize(document.layout(300));
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK_CAPTURE(layOut, lineEach, "<br>")
    ->Arg(2000)
    ->Arg(6000)
    ->Arg(20000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(layOut, oneParagraph, " ")
    ->Arg(2000)
    ->Arg(6000)
    ->Arg(20000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
