#include "pages/PageRegistry.h"
#include "pages/arguments/QKFestivalDescViewControllerArguments.h"
#include "pages/arguments/QKShowYJViewControllerArguments.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "testing/SandboxGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using qk::SandboxGuard;

bool logged(const SandboxGuard& sandbox, const std::string& text)
{
    auto lines = sandbox.logLines();
    return std::any_of(
        lines.begin(), lines.end(), [&](const auto& line) { return line.find(text) != std::string::npos; });
}

// Each test starts and ends with an empty registry, as the program does before start-up.
class PageRegistryTest : public ::testing::Test {
protected:
    PageRegistryTest() { PageRegistry::forgetAll(); }
    ~PageRegistryTest() override { PageRegistry::forgetAll(); }

    SandboxGuard sandbox;
};

// Two subsystems as they will look: each declares its pages and registers them in one function
// the program calls at start-up, and neither names the other's classes. Only the registry and the
// argument structs join them.
namespace festivals {

class QKFestivalDescViewController : public qk::ViewController {
public:
    QKFestivalDescViewControllerArguments shown;
    std::weak_ptr<qk::ViewController> opener;
};

void registerFestivalPages()
{
    PageRegistry::registerPage<QKFestivalDescViewControllerArguments>("QKFestivalDescViewController",
        [](qk::ViewController& opener, const QKFestivalDescViewControllerArguments& arguments) {
            auto page = std::make_shared<QKFestivalDescViewController>();
            page->shown = arguments;
            page->opener = opener.weak_from_this();
            return page;
        });
}

} // namespace festivals

namespace almanac {

// The day page: its festival line opens the festival's description over it.
class QKShowYJViewController : public qk::ViewController {
public:
    QKShowYJViewControllerArguments shown;

    void openFestival(const std::string& key)
    {
        QKFestivalDescViewControllerArguments arguments;
        arguments.bISShowDarkInfo = true;
        arguments.strKey = key;
        arguments.dataAry = qk::Plist::array({ "端午节", "农历五月初五" });
        auto page = PageRegistry::make("QKFestivalDescViewController", *this, arguments);
        if (page && navigationController())
            navigationController()->pushViewController(page, qk::Animated::No);
    }
};

void registerAlmanacPages()
{
    PageRegistry::registerPage<QKShowYJViewControllerArguments>(
        "QKShowYJViewController", [](qk::ViewController&, const QKShowYJViewControllerArguments& arguments) {
            auto page = std::make_shared<QKShowYJViewController>();
            page->shown = arguments;
            return page;
        });
}

} // namespace almanac

TEST_F(PageRegistryTest, APageOpensAnotherSubsystemsPageByClassNameWithItsArguments)
{
    festivals::registerFestivalPages();
    almanac::registerAlmanacPages();

    qk::ViewController mainScreen;
    auto made = PageRegistry::make("QKShowYJViewController", mainScreen,
        QKShowYJViewControllerArguments { .currentDate = { 2020, 6, 25 }, .zrKey = "YJX_3" });
    auto dayPage = std::dynamic_pointer_cast<almanac::QKShowYJViewController>(made);
    ASSERT_TRUE(dayPage);
    EXPECT_EQ(dayPage->shown.currentDate.month, 6);
    EXPECT_EQ(dayPage->shown.zrKey, "YJX_3");

    auto navigation = std::make_shared<qk::NavigationController>(dayPage);
    dayPage->openFestival("端午节");
    auto* description = dynamic_cast<festivals::QKFestivalDescViewController*>(navigation->topViewController());
    ASSERT_TRUE(description);
    EXPECT_TRUE(description->shown.bISShowDarkInfo);
    EXPECT_EQ(description->shown.strKey, "端午节");
    EXPECT_EQ(description->shown.dataAry.size(), 2u);
    EXPECT_EQ(description->opener.lock(), dayPage);
    EXPECT_FALSE(logged(sandbox, "not built yet"));
}

TEST_F(PageRegistryTest, APageOfASubsystemNotBuiltYetIsLoggedAndNothingOpens)
{
    almanac::registerAlmanacPages();
    qk::ViewController mainScreen;
    auto dayPage = std::dynamic_pointer_cast<almanac::QKShowYJViewController>(
        PageRegistry::make("QKShowYJViewController", mainScreen, QKShowYJViewControllerArguments {}));
    ASSERT_TRUE(dayPage);
    auto navigation = std::make_shared<qk::NavigationController>(dayPage);

    dayPage->openFestival("端午节");
    EXPECT_EQ(navigation->topViewController(), dayPage.get());
    EXPECT_TRUE(logged(sandbox, "QKFestivalDescViewController is not built yet"));
}

TEST_F(PageRegistryTest, MakeGivesNullAndSaysWhyWhenNoPageCanBeMade)
{
    using Arguments = QKShowYJViewControllerArguments;
    using Factory = PageRegistry::Factory<Arguments>;
    auto makesPage = [](qk::ViewController&, const Arguments&) { return std::make_shared<qk::ViewController>(); };
    struct Case {
        const char* name;
        std::function<void()> registration;
        std::function<std::shared_ptr<qk::ViewController>(qk::ViewController&)> open;
        bool made;
        const char* log;
    };
    const std::vector<Case> cases {
        { "registered", [&] { PageRegistry::registerPage<Arguments>("QKShowYJViewController", makesPage); },
            [](auto& opener) { return PageRegistry::make("QKShowYJViewController", opener, Arguments {}); }, true,
            nullptr },
        { "never registered", [] {},
            [](auto& opener) { return PageRegistry::make("QKShowYJViewController", opener, Arguments {}); }, false,
            "QKShowYJViewController is not built yet" },
        { "forgotten again",
            [&] {
                PageRegistry::registerPage<Arguments>("QKShowYJViewController", makesPage);
                PageRegistry::registerPage<Arguments>("QKShowYJViewController", Factory {});
            },
            [](auto& opener) { return PageRegistry::make("QKShowYJViewController", opener, Arguments {}); }, false,
            "QKShowYJViewController is not built yet" },
        { "factory makes nothing",
            [] {
                PageRegistry::registerPage<Arguments>(
                    "QKShowYJViewController", [](qk::ViewController&, const Arguments&) { return nullptr; });
            },
            [](auto& opener) { return PageRegistry::make("QKShowYJViewController", opener, Arguments {}); }, false,
            "QKShowYJViewController is not built yet" },
        { "another page's arguments",
            [&] { PageRegistry::registerPage<Arguments>("QKShowYJViewController", makesPage); },
            [](auto& opener) {
                return PageRegistry::make("QKShowYJViewController", opener, QKFestivalDescViewControllerArguments {});
            },
            false, "QKShowYJViewController was given the arguments of another page" },
        { "no arguments for a page that takes some",
            [&] { PageRegistry::registerPage<Arguments>("QKShowYJViewController", makesPage); },
            [](auto& opener) { return PageRegistry::make("QKShowYJViewController", opener); }, false,
            "QKShowYJViewController was given the arguments of another page" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PageRegistry::forgetAll();
        SandboxGuard caseSandbox;
        c.registration();
        qk::ViewController opener;
        EXPECT_EQ(c.open(opener) != nullptr, c.made);
        if (c.log)
            EXPECT_TRUE(logged(caseSandbox, c.log));
        else
            EXPECT_TRUE(caseSandbox.logLines().empty());
    }
}

TEST_F(PageRegistryTest, RegisteringAgainReplacesThePagesFactory)
{
    std::vector<int> calls;
    for (int factory : { 1, 2 }) {
        PageRegistry::registerPage<PageRegistry::NoArguments>(
            "QKSettingsViewController", [&calls, factory](qk::ViewController&, const PageRegistry::NoArguments&) {
                calls.push_back(factory);
                return std::make_shared<qk::ViewController>();
            });
    }
    qk::ViewController opener;
    EXPECT_TRUE(PageRegistry::make("QKSettingsViewController", opener));
    EXPECT_EQ(calls, std::vector { 2 });
}

} // namespace
