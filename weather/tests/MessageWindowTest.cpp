// The floating notice: what it shows, for how long, and what a touch on it does.
#include "weather/MessageWindow.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "testing/SandboxGuard.h"
#include "testing/VirtualClock.h"

#include <gtest/gtest.h>

namespace {

class MessageWindowTest : public ::testing::Test {
protected:
    MessageWindowTest()
    {
        key->makeKeyAndVisible();
        notice->makeVisible();
    }
    void post(const std::string& text)
    {
        qk::Plist info = qk::Plist::dictionary();
        info.set("message", qk::Plist(text));
        qk::NotificationCenter::defaultCenter().post(MessageWindow::notificationName, nullptr, info);
    }
    void touch(qk::Point point)
    {
        key->sendTouch(qk::TouchPhase::Began, point);
        key->sendTouch(qk::TouchPhase::Ended, point);
    }
    bool shows(const std::string& text) const
    {
        return !notice->messageLabel()->isHidden() && notice->messageLabel()->text() == text;
    }

    qk::SandboxGuard sandbox;
    qk::testing::VirtualClockGuard clock;
    std::shared_ptr<qk::Window> key = std::make_shared<qk::Window>(qk::Screen::main().bounds());
    std::shared_ptr<MessageWindow> notice = MessageWindow::initWithFrame({ 0, 0, 320, 40 });
};

TEST_F(MessageWindowTest, EachMessageHidesFourAndAHalfSecondsAfterItCame)
{
    post("一");
    clock.advance(2.0);
    post("二");
    EXPECT_TRUE(shows("二"));
    clock.advance(2.4);
    EXPECT_TRUE(shows("二"));
    clock.advance(0.2); // 4.6 s after the first
    EXPECT_TRUE(notice->messageLabel()->isHidden());
    EXPECT_EQ(notice->messageArray().size(), 2u); // hiding keeps the messages
}

TEST_F(MessageWindowTest, TouchesOnTheNoticeGoBackAndThenDoNothing)
{
    post("一");
    clock.advance(2.0);
    post("二");
    const qk::Point onLabel { 260, 10 };
    touch({ 260, 30 }); // below the label
    EXPECT_TRUE(shows("二"));
    touch(onLabel);
    EXPECT_TRUE(shows("一"));
    touch(onLabel);
    EXPECT_TRUE(notice->messageLabel()->isHidden());
    EXPECT_TRUE(notice->messageArray().empty());
    touch(onLabel);
    touch(onLabel);
    EXPECT_TRUE(notice->messageLabel()->isHidden());

    // A hidden notice ignores touches and keeps its messages.
    post("三");
    clock.advance(5.0);
    touch(onLabel);
    EXPECT_EQ(notice->messageArray().size(), 1u);
}

// The strip covers the top of the screen: only the notice it shows takes a touch; everywhere
// else, and while it shows nothing, the window beneath has it.
TEST_F(MessageWindowTest, TouchesBesideTheShownNoticeReachTheWindowBeneath)
{
    auto button = std::make_shared<qk::Control>(qk::Rect { 256, 20, 64, 38 });
    int pressed = 0;
    button->addTarget(qk::ControlEvent::TouchUpInside, qk::Owner(button), [&](qk::Control&) { ++pressed; });
    key->addSubview(button);
    const qk::Point underStrip { 288, 30 }, onLabel { 260, 10 };

    touch(underStrip); // nothing shown yet
    post("一");
    touch(underStrip); // below the shown notice
    EXPECT_EQ(pressed, 2);
    EXPECT_TRUE(shows("一"));
    touch(onLabel);
    EXPECT_EQ(pressed, 2);
    EXPECT_TRUE(notice->messageArray().empty());
    clock.advance(5.0);
    touch(underStrip);
    EXPECT_EQ(pressed, 3);
}

} // namespace
