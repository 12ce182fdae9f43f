/*
 * Exercises a pop-up notice, a busy box and a tappable label inside a small app launched in a
 * sandbox. A test that shows a view first builds a NoticeStage, adds the view to the key window,
 * moves time on with harness.advance, and then reads back frames, superviews and whatever a
 * recording delegate collected. The layout test needs no stage, because MyAlertLayout::make works
 * from plain sizes. Tests leave running animations finished or stopped, since the animator is
 * shared between them.
 */
#include "app/AlertView.h"
#include "app/MyLabel.h"
#include "pages/MyAlertView.h"

#include "app/tests/BareApp.h"
#include "platform/foundation/Sandbox.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "testing/AppHarness.h"
#include "testing/SandboxGuard.h"

#include <gtest/gtest.h>

#include <algorithm>

using qk::Rect;

namespace {

// Member order matters: harness is built last and destroyed first, so the app and sandbox outlast
// it. Its factory captures this, so a copied or moved stage would still hand out the app of the
// old one. The launch in the constructor has to come before show, which dereferences the key
// window.
struct NoticeStage {
    qk::SandboxGuard sandbox;
    std::shared_ptr<BareApp> app = std::make_shared<BareApp>();
    qk::testing::AppHarness harness { [this] { return app; } };

    NoticeStage() { EXPECT_TRUE(harness.launch()); }
    void show(const std::shared_ptr<qk::View>& view) { qk::Window::keyWindow()->addSubview(view); }
};

// Keeps the numbers in press order, so a test can check both which buttons reported and in what
// sequence.
struct RecordingDelegate : MyAlertViewDelegate {
    std::vector<int> pressed;
    void myAlertViewClickButtonIndex(MyAlertView&, int buttonIndex) override { pressed.push_back(buttonIndex); }
};

// Leaving buttons out passes nullopt, which gives the notice that times out by itself. The 250 is
// the box width that the expected label width of 230 is derived from.
std::shared_ptr<MyAlertView> notice(MyAlertViewDelegate* delegate, const std::string& message,
    std::optional<std::vector<qk::Text>> buttons = std::nullopt)
{
    return MyAlertView::initBackGroundImage(
        qk::Image::named("bg.png"), delegate, "提示", message, 250, buttons, qk::Image::named("button.png"));
}

} // namespace

TEST(MyAlertLayout, ButtonsSitBelowTheMessageSideBySideOrStacked)
{
    struct Case {
        const char* what;
        std::size_t buttons;
        std::vector<Rect> frames;
        double boxHeight;
    };
    // Title 20 high, message 36 high: the message ends at 20 + 20 + 36 = 76, buttons start at 96.
    for (const auto& c : {
             // 91 high: without buttons the box ends 15 below the message's end at 76.
             Case { "none", 0, {}, 20 + 36 + 10 + 25 },
             Case { "one", 1, { { 10, 96, 230, 30 } }, 20 + 36 + 55 + 25 },
             Case { "two", 2, { { 10, 96, 110, 30 }, { 130, 96, 110, 30 } }, 20 + 36 + 50 + 25 },
             Case {
                 "three", 3, { { 10, 96, 230, 30 }, { 10, 141, 230, 30 }, { 10, 186, 230, 30 } }, 20 + 36 + 145 + 25 },
         }) {
        // The arguments are the measured title size, the measured message size, the box width and
        // the button count. Three stacked buttons step by 45 (30 high plus a gap of 15), so the
        // last ends at 216 and the box at 226.
        MyAlertLayout layout = MyAlertLayout::make({ 34, 20 }, { 100, 36 }, 250, c.buttons);
        EXPECT_EQ(layout.buttonFrames, c.frames) << c.what;
        EXPECT_EQ(layout.boxSize, (qk::Size { 250, c.boxHeight })) << c.what;
        EXPECT_EQ(layout.titleFrame, (Rect { 10, 10, 230, 20 })) << "a short title still gets width - 20";
        EXPECT_EQ(layout.messageFrame, (Rect { 10, 40, 230, 36 }));
    }
    // A text wider than width - 20 keeps its own width.
    EXPECT_EQ(MyAlertLayout::make({ 260, 20 }, { 10, 18 }, 250, 0).titleFrame, (Rect { 10, 10, 260, 20 }));
}

TEST(MyAlertView, ANoticeWithoutButtonsLeavesAfterOnePointSevenSeconds)
{
    NoticeStage stage;
    RecordingDelegate delegate;
    auto shown = notice(&delegate, "保存成功");
    stage.show(shown);
    EXPECT_EQ(shown->frame(), (Rect { 0, 0, 320, 480 }));
    EXPECT_EQ(shown->box()->center(), (qk::Point { 160, 240 }));
    EXPECT_EQ(shown->titleLabel()->text(), "提示");
    EXPECT_TRUE(shown->buttons().empty());

    // The checks bracket the 1.7 second limit: 1.0 and 1.69 find the notice still in the window,
    // 1.71 finds it gone. The local shared_ptr keeps it readable after that.
    stage.harness.advance(1.0);
    EXPECT_NE(shown->superview(), nullptr);
    stage.harness.advance(0.69);
    EXPECT_NE(shown->superview(), nullptr) << "still fading";
    stage.harness.advance(0.02);
    EXPECT_EQ(shown->superview(), nullptr);
    EXPECT_TRUE(delegate.pressed.empty());
    stage.harness.saveScreenshot("MyAlertView-gone");
}

TEST(MyAlertView, ButtonsReportTheirNumberAndTheNoticeStaysUntilDismissed)
{
    NoticeStage stage;
    RecordingDelegate delegate;
    auto shown = notice(&delegate, "要保存吗？", std::vector<qk::Text> { "取消", "确定" });
    stage.show(shown);
    stage.harness.advance(0.5);
    stage.harness.saveScreenshot("MyAlertView-two-buttons");
    ASSERT_EQ(shown->buttons().size(), 2u);
    EXPECT_EQ(shown->buttons()[1]->title(), "确定");
    // Button names and reported numbers count from 1, while buttons() is indexed from 0, so
    // buttons()[1] is MyAlertViewButton2. Tapping 2 before 1 shows that the number belongs to the
    // button and not to the order of presses, and that a press leaves the notice up.
    ASSERT_TRUE(stage.harness.tap("MyAlertViewButton2"));
    ASSERT_TRUE(stage.harness.tap("MyAlertViewButton1"));
    EXPECT_EQ(delegate.pressed, (std::vector { 2, 1 }));
    // Five seconds is well past the 1.7 that removes a notice without buttons.
    stage.harness.advance(5);
    EXPECT_NE(shown->superview(), nullptr);

    // Dismissal fades too, so the superview is checked after 0.71 seconds and not straight after
    // the call.
    shown->dismissMyAlertView();
    stage.harness.advance(0.71);
    EXPECT_EQ(shown->superview(), nullptr);

    // A delegate that does not take presses hears nothing and nothing breaks.
    MyAlertViewDelegate silent;
    auto quiet = notice(&silent, "x", std::vector<qk::Text> { "好" });
    stage.show(quiet);
    stage.harness.advance(0.5);
    EXPECT_TRUE(stage.harness.tap("MyAlertViewButton1"));
    EXPECT_NE(quiet->superview(), nullptr);
}

TEST(MyAlertView, ALongMessageGrowsTheBox)
{
    NoticeStage stage;
    auto shortOne = notice(nullptr, "已保存");
    std::string text;
    for (int i = 0; i < 12; ++i)
        text += "这条提醒的内容比较长，需要折成好几行。";
    auto longOne = notice(nullptr, text);
    EXPECT_GT(longOne->messageLabel()->frame().height(), 3 * shortOne->messageLabel()->frame().height());
    // Both notices have the same title and no buttons, so the message is the one part that differs
    // and the box must grow by exactly that much. The label stays 250 - 20 = 230 wide, so long
    // text adds lines instead of width.
    EXPECT_EQ(longOne->box()->frame().height() - shortOne->box()->frame().height(),
        longOne->messageLabel()->frame().height() - shortOne->messageLabel()->frame().height());
    EXPECT_EQ(longOne->messageLabel()->frame().width(), 230);
    // Animations still running when a harness goes leave the shared animator stalled for the
    // next test; let the pop-ins end.
    stage.harness.advance(0.5);
}

TEST(AlertView, TheBusyBoxWrapsItsTextAndCentresAcrossItsParent)
{
    NoticeStage stage;
    auto parent = std::make_shared<qk::View>(Rect { 0, 0, 300, 400 });
    stage.show(parent);
    auto busy = AlertView::initWithFrame({ 7, 150, 100, 40 });
    busy->setParentView(parent);
    parent->addSubview(busy);
    EXPECT_TRUE(busy->_aiv->isAnimating());
    EXPECT_EQ(busy->_queueCount, 0);

    // Hidden on purpose, so the later check proves that setText makes the box visible again.
    busy->setAlpha(0);
    busy->setText("正在加载");
    qk::Size text = busy->_textLabel->frame().size;
    ASSERT_GT(text.width, 0);
    EXPECT_EQ(busy->alpha(), 1);
    EXPECT_EQ(busy->_textLabel->frame().origin, (qk::Point { 45, 10 }));
    EXPECT_EQ(busy->_aiv->center(), (qk::Point { 25, text.height }));
    // Of the starting frame just y = 150 survives. The width is the text plus 45 on its left,
    // where the spinner sits, and 10 on its right. A text 100 wide gives a box 155 wide at x =
    // (300 - 155) / 2 = 72.5.
    EXPECT_EQ(busy->frame(), (Rect { (300 - (text.width + 55)) / 2, 150, text.width + 55, text.height + 20 }));

    busy->dismissModalView();
    EXPECT_EQ(busy->superview(), nullptr);
    // The endless spinner would leave the shared animator stalled for the next test.
    busy->_aiv->stopAnimating();
    stage.harness.advance(0.1);
}

struct TapRecorder : MyLabelDelegate {
    std::vector<int> tags;
    void myLabel(MyLabel&, int touchsWithTag) override { tags.push_back(touchsWithTag); }
};

TEST(MyLabel, ATouchEndingInsideReportsTheTag)
{
    NoticeStage stage;
    TapRecorder recorder;
    auto label = MyLabel::initWithFrame({ 20, 100, 100, 40 });
    label->setName("tapLabel");
    label->setTag(7);
    label->delegate = &recorder;
    stage.show(label);
    EXPECT_EQ(label->text(), "测试");

    ASSERT_TRUE(stage.harness.tap("tapLabel"));
    EXPECT_EQ(recorder.tags, std::vector { 7 });
    // Starts inside the label, which spans x 20 to 120 and y 100 to 140, and ends outside it.
    stage.harness.swipe({ 60, 120 }, { 200, 300 });
    EXPECT_EQ(recorder.tags, std::vector { 7 }) << "a touch that leaves the label reports nothing";
    auto log = stage.sandbox.logLines();
    // One line for the tap and one for the swipe: the log entry does not depend on the delegate
    // being called.
    EXPECT_EQ(std::count(log.begin(), log.end(), "点击"), 2);
}
