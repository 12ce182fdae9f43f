#include "platform/ui/HtmlDocument.h"
#include "testing/MutationFuzzer.h"

#include <gtest/gtest.h>

using namespace qk;
using qk::testing::MutationFuzzer;

TEST(FuzzTest, PagesFromMutatedHtml)
{
    auto seeds = MutationFuzzer::sourceFiles("testing/fuzz/seeds", { ".html" });
    ASSERT_FALSE(seeds.empty());
    MutationFuzzer::Options options;
    options.iterations = 5000;
    int count = MutationFuzzer(seeds, options).run("html", [](std::string_view html) {
        HtmlDocument document = HtmlDocument::parse(html);
        for (const auto& block : document.blocks())
            for (const auto& link : block.links)
                EXPECT_LE(link.start, link.end);
    });
    EXPECT_GT(count, 100);
}
