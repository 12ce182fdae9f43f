// A cover over the window (a lock): what lies under it can neither be touched nor typed into, it
// keeps over pages presented after it and under the alerts, it carries the keyboard of its own
// input, and when it goes the page under it gets the keyboard it asked for meanwhile.
#include "platform/ui/CoverView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextField.h"
#include "platform/ui/tests/InputStage.h"

#include <gtest/gtest.h>

using namespace qk;

namespace {

// The subviews, bottom first, by name.
std::vector<std::string> names(const View& view)
{
    std::vector<std::string> found;
    for (const auto& child : view.subviews())
        found.push_back(child->name());
    return found;
}

TEST(CoverView, NothingUnderItTakesATouchOrTheKeyboardUntilItGoes)
{
    qk::testing::InputStage stage;
    auto page = std::make_shared<View>(stage.window->bounds());
    page->setName("page");
    stage.window->addSubview(page);
    int rowTaps = 0;
    auto row = std::make_shared<Button>(Rect { 0, 200, 320, 44 });
    row->addTarget(ControlEvent::TouchUpInside, Owner {}, [&](Control&) { ++rowTaps; });
    page->addSubview(row);
    auto memo = std::make_shared<TextField>(Rect { 10, 100, 300, 30 });
    page->addSubview(memo);
    ASSERT_TRUE(memo->becomeFirstResponder());

    // The lock's entry field takes the keyboard from the page before the cover goes up.
    auto pad = std::make_shared<View>(stage.window->bounds());
    pad->setName("pad");
    auto entry = std::make_shared<TextField>(Rect { 10, 100, 300, 30 });
    entry->setKeyboardType(KeyboardType::NumberPad);
    pad->addSubview(entry);
    ASSERT_TRUE(entry->becomeFirstResponder());
    auto cover = std::make_shared<CoverView>(stage.window->bounds(), pad);
    stage.window->addSubview(cover);
    EXPECT_EQ(CoverView::shown(), cover.get());
    EXPECT_EQ(Keyboard::shared().type(), KeyboardType::NumberPad);

    // The keyboard lies on the cover; a page presented later goes under the cover, an alert over it.
    auto presented = std::make_shared<View>(stage.window->bounds());
    presented->setName("presented");
    stage.window->addSubview(presented);
    auto alert = std::make_shared<AlertView>("提示", "密码错误", nullptr, "确定");
    alert->show();
    alert->setName("alert");
    Keyboard::shared().show(KeyboardType::NumberPad, ReturnKeyType::Default);
    EXPECT_EQ(names(*stage.window), (std::vector<std::string> { "page", "presented", "cover", "alert" }));
    EXPECT_EQ(names(*cover), (std::vector<std::string> { "pad", "keyboard" }));
    alert->dismissWithClickedButtonIndex(0, Animated::No);
    presented->removeFromSuperview();

    // Taps, the wheel and the keyboard stay off the page.
    stage.tap({ 160, 222 });
    EXPECT_EQ(rowTaps, 0);
    EXPECT_FALSE(stage.window->sendScrollWheel({ 160, 222 }, { 0, -40 }));
    EXPECT_FALSE(memo->becomeFirstResponder());
    EXPECT_TRUE(entry->isFirstResponder());
    Application::shared().typeText("12");
    EXPECT_EQ(entry->text(), "12");
    EXPECT_EQ(memo->text(), "");

    // The cover leaves with its page and its keyboard, and the page's field that asked meanwhile
    // takes the keyboard.
    pad->removeFromSuperview();
    EXPECT_EQ(cover->superview(), nullptr);
    EXPECT_EQ(CoverView::shown(), nullptr);
    EXPECT_TRUE(memo->isFirstResponder());
    EXPECT_EQ(names(*stage.window), (std::vector<std::string> { "page", "keyboard" }));
    stage.clock.advance(0.1);
    EXPECT_TRUE(Keyboard::shared().isVisible());
    EXPECT_EQ(Keyboard::shared().type(), KeyboardType::Default);
    stage.tap({ 160, 222 });
    EXPECT_EQ(rowTaps, 1);
}

// The window owns the barrier, whatever view it is: one that covers only part of the screen keeps
// every touch and the keyboard from the rest too, and says when it goes up and when it lifts.
TEST(CoverView, TheWindowKeepsInputBehindAnyBarrierUntilItLeaves)
{
    qk::testing::InputStage stage;
    int rowTaps = 0;
    auto row = std::make_shared<Button>(Rect { 0, 200, 320, 44 });
    row->addTarget(ControlEvent::TouchUpInside, Owner {}, [&](Control&) { ++rowTaps; });
    stage.window->addSubview(row);
    auto memo = std::make_shared<TextField>(Rect { 10, 100, 300, 30 });
    stage.window->addSubview(memo);
    auto token = std::make_shared<int>(0);
    int changes = 0;
    NotificationCenter::defaultCenter().addObserver(
        Owner(token), Window::inputBarrierDidChangeNotification, [&](const Notification&) { ++changes; });

    auto barrier = std::make_shared<View>(Rect { 0, 300, 320, 200 });
    auto entry = std::make_shared<TextField>(Rect { 10, 10, 300, 30 });
    barrier->addSubview(entry);
    stage.window->addSubview(barrier);
    stage.window->setInputBarrier(barrier);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(stage.window->inputBarrier(), barrier.get());
    EXPECT_EQ(CoverView::shown(), nullptr); // no cover: a barrier of another kind

    EXPECT_EQ(stage.window->hitTest({ 160, 222 }), barrier.get());
    stage.tap({ 160, 222 });
    EXPECT_EQ(rowTaps, 0);
    EXPECT_FALSE(stage.window->sendScrollWheel({ 160, 222 }, { 0, -40 }));
    EXPECT_FALSE(memo->becomeFirstResponder());
    ASSERT_TRUE(entry->becomeFirstResponder());
    Keyboard::shared().show(KeyboardType::Default, ReturnKeyType::Default);
    View* keys = stage.window->viewNamed("keyboard");
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->superview(), barrier.get());

    barrier->removeFromSuperview();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(stage.window->inputBarrier(), nullptr);
    EXPECT_TRUE(memo->isFirstResponder()); // it asked while the barrier was up
    stage.tap({ 160, 222 });
    EXPECT_EQ(rowTaps, 1);
}

} // namespace
