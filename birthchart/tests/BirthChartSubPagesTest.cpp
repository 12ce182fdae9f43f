// The mansion and fate-phrase pages for a given value: the verse of 室宿, and a phrase the list
// lacks shown as a heading over an empty text.
#include "birthchart/BirthChartSubPages.h"
#include "pages/Subsystems.h"
#include "pages/arguments/MingZhongMingXiangArguments.h"
#include "pages/arguments/XingXiuViewControllerArguments.h"
#include "pages/PageRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "testing/AppHarness.h"
#include "testing/PageHost.h"
#include "testing/SandboxGuard.h"

#include <gtest/gtest.h>

namespace {

struct PageStage {
    PageStage()
    {
        registerBirthChartPages();
        harness = std::make_unique<qk::testing::AppHarness>([this] { return app; });
        EXPECT_TRUE(harness->launch());
    }
    ~PageStage() { PageRegistry::forgetAll(); }
    template <typename Page, typename Arguments> Page* show(const std::string& name, const Arguments& arguments)
    {
        auto page = PageRegistry::make(name, *app->opener, arguments);
        app->navigation->pushViewController(page, qk::Animated::No);
        harness->advance(1);
        return dynamic_cast<Page*>(page.get());
    }

    qk::SandboxGuard sandbox { { qk::builtBundle() } };
    std::shared_ptr<qk::testing::PageHost> app = std::make_shared<qk::testing::PageHost>();
    std::unique_ptr<qk::testing::AppHarness> harness;
};

TEST(BirthChartSubPages, TheMansionShowsItsVerseAndAMissingPhraseOnlyItsHeading)
{
    PageStage stage;
    XingXiuViewControllerArguments shi;
    shi.title = "室宿";
    auto* mansion = stage.show<XingXiuViewController>("XingXiuViewController", shi);
    ASSERT_TRUE(mansion);
    EXPECT_EQ(mansion->nameLabel->text(), "室宿");
    EXPECT_EQ(mansion->textView->text().rfind("室宿吉。\n室星修造进田牛", 0), 0u) << mansion->textView->text();

    MingZhongMingXiangArguments missing;
    missing.mingString = "无此命相";
    auto* phrase = stage.show<MingZhongMingXiang>("MingZhongMingXiang", missing);
    ASSERT_TRUE(phrase);
    EXPECT_EQ(phrase->labelMing->text(), "无此命相");
    EXPECT_TRUE(phrase->TextMing->text().empty());
}

} // namespace
