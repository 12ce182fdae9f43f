#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "testing/VirtualClock.h"

#include <gtest/gtest.h>

using namespace qk;

namespace {

// Writes its life-cycle calls into a shared log.
class Screen : public ViewController {
public:
    Screen(std::string name, std::vector<std::string>& log)
        : m_name(std::move(name))
        , m_log(log)
    {
    }

protected:
    void viewDidLoad() override { m_log.push_back(m_name + " load"); }
    void viewWillAppear(Animated) override { m_log.push_back(m_name + " will appear"); }
    void viewDidAppear(Animated) override { m_log.push_back(m_name + " did appear"); }
    void viewWillDisappear(Animated) override { m_log.push_back(m_name + " will disappear"); }
    void viewDidDisappear(Animated) override { m_log.push_back(m_name + " did disappear"); }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

struct Stage {
    qk::testing::VirtualClockGuard clock;
    std::vector<std::string> log;
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect { 0, 0, 320, 568 });
    std::shared_ptr<Screen> root = std::make_shared<Screen>("root", log);
    std::shared_ptr<NavigationController> navigation = std::make_shared<NavigationController>(root);

    Stage()
    {
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    std::vector<std::string> take() { return std::exchange(log, {}); }
};

} // namespace

TEST(Controllers, ViewsLoadLazilyOnce)
{
    std::vector<std::string> log;
    auto screen = std::make_shared<Screen>("a", log);
    EXPECT_FALSE(screen->isViewLoaded());
    auto* view = screen->view().get();
    EXPECT_EQ(screen->view().get(), view);
    EXPECT_EQ(log, std::vector<std::string> { "a load" });
    EXPECT_EQ(view->viewController(), screen.get());
}

TEST(Controllers, PushAndPopCallTheLifeCycleInOrder)
{
    Stage stage;
    EXPECT_EQ(stage.take(), (std::vector<std::string> { "root load", "root will appear", "root did appear" }));

    auto second = std::make_shared<Screen>("second", stage.log);
    stage.navigation->pushViewController(second, Animated::Yes);
    EXPECT_EQ(second->navigationController(), stage.navigation.get());
    EXPECT_EQ(stage.take(), (std::vector<std::string> { "second load", "root will disappear", "second will appear" }));
    stage.clock.advance(1);
    EXPECT_EQ(stage.take(), (std::vector<std::string> { "root did disappear", "second did appear" }));
    EXPECT_EQ(stage.root->view()->superview(), nullptr);

    auto popped = stage.navigation->popViewController(Animated::Yes);
    EXPECT_EQ(popped, second);
    stage.clock.advance(1);
    EXPECT_EQ(stage.take(),
        (std::vector<std::string> {
            "second will disappear", "root will appear", "second did disappear", "root did appear" }));
    EXPECT_EQ(second->view()->superview(), nullptr);
    EXPECT_EQ(second->navigationController(), nullptr);
    EXPECT_EQ(stage.navigation->popViewController(Animated::Yes), nullptr); // the root stays
}

TEST(Controllers, PopToRootSkipsTheScreensBetween)
{
    Stage stage;
    stage.take();
    auto b = std::make_shared<Screen>("b", stage.log), c = std::make_shared<Screen>("c", stage.log);
    stage.navigation->pushViewController(b, Animated::No);
    stage.navigation->pushViewController(c, Animated::No);
    stage.take();
    auto popped = stage.navigation->popToRootViewController(Animated::No);
    EXPECT_EQ(popped, (std::vector<std::shared_ptr<ViewController>> { b, c }));
    EXPECT_EQ(stage.take(),
        (std::vector<std::string> { "c will disappear", "root will appear", "c did disappear", "root did appear" }));
    EXPECT_EQ(stage.navigation->viewControllers().size(), 1u);
    EXPECT_EQ(stage.root->view()->superview(), stage.navigation->view().get());
}

TEST(Controllers, ModalScreensCoverTheWindowAndGoAgain)
{
    Stage stage;
    stage.take();
    auto modal = std::make_shared<Screen>("modal", stage.log);
    bool presented = false, dismissed = false;
    stage.root->presentViewController(modal, Animated::Yes, [&] { presented = true; });
    EXPECT_EQ(stage.navigation->presentedViewController(), modal.get());
    stage.clock.advance(1);
    EXPECT_TRUE(presented);
    EXPECT_EQ(modal->view()->superview(), stage.window.get());
    EXPECT_EQ(stage.navigation->view()->superview(), nullptr);
    stage.take();
    modal->dismissViewController(Animated::Yes, [&] { dismissed = true; });
    stage.clock.advance(1);
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(modal->view()->superview(), nullptr);
    EXPECT_EQ(stage.navigation->view()->superview(), stage.window.get());
    EXPECT_EQ(stage.take(),
        (std::vector<std::string> {
            "modal will disappear", "root will appear", "modal did disappear", "root did appear" }));
}

// A screen whose view another screen adds as a plain subview hears its appearance calls like a
// pushed one: when it can be seen, when it is hidden or leaves, and each time it comes back.
TEST(Controllers, AScreenAddedAsASubviewAppearsAndDisappearsWithItsView)
{
    Stage stage;
    auto over = std::make_shared<Screen>("over", stage.log);
    auto inner = std::make_shared<Screen>("inner", stage.log);
    over->view()->addSubview(inner->view()); // not on screen yet: no calls
    stage.take();

    stage.root->view()->addSubview(over->view());
    EXPECT_EQ(stage.take(),
        (std::vector<std::string> { "over will appear", "over did appear", "inner will appear", "inner did appear" }));
    over->view()->setHidden(true);
    EXPECT_EQ(stage.take(),
        (std::vector<std::string> {
            "over will disappear", "over did disappear", "inner will disappear", "inner did disappear" }));
    over->view()->setHidden(false);
    EXPECT_EQ(stage.take(),
        (std::vector<std::string> { "over will appear", "over did appear", "inner will appear", "inner did appear" }));
    // A second call for the same state changes nothing.
    over->view()->setHidden(false);
    EXPECT_TRUE(stage.take().empty());
    over->view()->removeFromSuperview();
    EXPECT_EQ(stage.take(),
        (std::vector<std::string> {
            "over will disappear", "over did disappear", "inner will disappear", "inner did disappear" }));
    // A pushed screen keeps the navigation's calls only.
    auto pushed = std::make_shared<Screen>("pushed", stage.log);
    stage.navigation->pushViewController(pushed, Animated::No);
    EXPECT_EQ(stage.take(),
        (std::vector<std::string> {
            "pushed load", "root will disappear", "pushed will appear", "root did disappear", "pushed did appear" }));
}
