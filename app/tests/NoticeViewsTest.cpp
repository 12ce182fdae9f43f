#include "app/AlertView.h"
#include "app/MyAlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "testing/VirtualClock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct RecordingDelegate : MyAlertViewDelegate {
    std::vector<int> pressed;
    void myAlertViewClickButtonIndex(MyAlertView&, int buttonIndex) override { pressed.push_back(buttonIndex); }
};

struct NoticeStage {
    qk::testing::VirtualClockGuard clock;
    std::shared_ptr<qk::Window> window = std::make_shared<qk::Window>(qk::Screen::main().bounds());

    NoticeStage() { window->makeKeyAndVisible(); }

    std::shared_ptr<MyAlertView> show(
        MyAlertViewDelegate* delegate, const std::string& message, const std::vector<std::string>& buttons = {})
    {
        auto notice = MyAlertView::initBackGroundImage({}, delegate, "保存成功", message, 250, buttons, {});
        window->addSubview(notice);
        return notice;
    }
};

TEST(MyAlertView, NoticeWithoutButtonsGoesAwayAfterShowAndFade)
{
    NoticeStage stage;
    RecordingDelegate delegate;
    auto notice = stage.show(&delegate, "已保存");
    stage.clock.advance(1.65);
    EXPECT_TRUE(notice->superview());
    EXPECT_LT(notice->alpha(), 1.0); // fading since 1.0 s
    stage.clock.advance(0.1);
    EXPECT_FALSE(notice->superview());
    EXPECT_TRUE(delegate.pressed.empty());
}

TEST(MyAlertView, BoxAndButtonsFollowTheWidth)
{
    NoticeStage stage;
    RecordingDelegate delegate;
    auto two = stage.show(&delegate, "短", { "取消", "确定" });
    ASSERT_EQ(two->buttons().size(), 2u);
    EXPECT_EQ(two->buttons()[0]->frame().x(), 10);
    EXPECT_EQ(two->buttons()[1]->frame().x(), 130);
    EXPECT_EQ(two->buttons()[0]->frame().width(), 110);
    // A short title still gets the full inner width.
    EXPECT_EQ(two->titleLabel()->frame().width(), 230);
    // The box is centred and holds both texts and the button row.
    double height = two->titleLabel()->frame().height() + two->messageLabel()->frame().height() + 50 + 25;
    EXPECT_EQ(two->box()->frame().height(), height);
    EXPECT_NEAR(two->box()->center().x, stage.window->bounds().width() / 2, 0.001);

    // Buttons report their tag and leave the notice up; with buttons no timer removes it.
    two->buttons()[1]->sendActions(qk::ControlEvent::TouchUpInside);
    EXPECT_EQ(delegate.pressed, std::vector<int> { 2 });
    stage.clock.advance(3);
    EXPECT_TRUE(two->superview());

    // Three buttons stack, 45 points apart; a long message makes the box taller.
    auto three = stage.show(&delegate, std::string(40, 'x') + " " + std::string(40, 'y'), { "一", "二", "三" });
    EXPECT_EQ(three->buttons()[2]->frame().y() - three->buttons()[0]->frame().y(), 90);
    EXPECT_EQ(three->buttons()[0]->frame().width(), 230);
    EXPECT_GT(three->messageLabel()->frame().height(), two->messageLabel()->frame().height());

    // A delegate that keeps the default does nothing.
    MyAlertViewDelegate silent;
    auto quiet = stage.show(&silent, "x", { "好" });
    quiet->buttons()[0]->sendActions(qk::ControlEvent::TouchUpInside);
    stage.clock.advance(1);
}

TEST(BusyAlertView, SizesAroundItsTextInTheParent)
{
    qk::testing::VirtualClockGuard clock;
    auto parent = std::make_shared<qk::View>(qk::Rect { 0, 0, 320, 480 });
    auto busy = std::make_shared<AlertView>(qk::Rect { 0, 200, 100, 40 });
    busy->setParentView(parent);
    parent->addSubview(busy);
    busy->setText("正在加载");
    qk::Size text = busy->textLabel()->frame().size;
    EXPECT_EQ(busy->frame().width(), text.width + 55);
    EXPECT_EQ(busy->frame().height(), text.height + 20);
    EXPECT_EQ(busy->frame().y(), 200);
    EXPECT_NEAR(busy->frame().midX(), 160, 0.001);
    busy->dismissModalView();
    EXPECT_FALSE(busy->superview());
    // The animation frames stop on the next pass once nothing moves.
    clock.advance(0.1);
}

} // namespace
